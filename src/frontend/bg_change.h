#pragma once
// Steps through backgrounds when asked (buttons bound in the scene): either
// the pictures of this object's image or a list of objects, one shown at a
// time. Both share one index.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/sprite.h"

namespace busline {

class BgChange : public bl::Component {
 public:
  std::vector<std::shared_ptr<bl::Sprite>> bgs;
  std::vector<bl::Ref<bl::Object>> bgs1;
  int num = 0;

  void ChangeBg();
  void ChangeBg1();

  static void describe(bl::TypeBuilder<BgChange>& t);
};

}  // namespace busline
