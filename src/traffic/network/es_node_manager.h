#pragma once
// A node of the AI network: its main successor and, at a junction, the further
// nodes a car may turn to. A node with neither is a dead end. The remaining
// fields belong to editing the network and do nothing in play.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class ESNodeManager : public bl::Component {
 public:
  bl::Ref<bl::Object> NextNode;                    // empty at a path's end
  std::vector<bl::Ref<bl::Object>> ConnectedNode;  // junction links
  bl::Ref<bl::Object> mesh;
  bool drawline = false;
  bool UseGizmosSelected = true;
  bl::Ref<bl::Object> scenemanager;

  bool isJunction() const { return !ConnectedNode.empty(); }
  bool isDeadEnd() const { return !NextNode && ConnectedNode.empty(); }

  static void describe(bl::TypeBuilder<ESNodeManager>& t);
};

}  // namespace busline
