#pragma once
// The parent of a set of AI nodes. In play it keeps the nodes' markers hidden;
// once none of them has a marker left to hide it stops looking, so a city of
// node sets costs nothing per frame.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

enum class AlignAxis { X = 0, Z = 1, free = 2 };

class ESNodeSystem : public bl::Component {
 public:
  std::vector<bl::Ref<bl::Object>> nodelist;  // the node objects under this parent
  bl::Vec3 lastnodepos;
  int max = 0;
  AlignAxis GetAlign = AlignAxis::free;
  bool done = false;
  bl::Ref<bl::Object> nodeprefab, LastcreatedNode, Pnode, g;

  // Lists the children and names them "Node0", "Node1"... in child order.
  void collectNodes();

  void everyFrame() override;

  static void describe(bl::TypeBuilder<ESNodeSystem>& t);
};

}  // namespace busline
