#pragma once
// A plain follower: after every frame the object closes a fixed share of the
// way to the target plus an offset, then looks at the target.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

class CamFollow : public bl::Component {
 public:
  bl::Ref<bl::Object> target;
  float smoothSpeed = 0.125f;  // share of the remaining way closed per frame, 0..1 (not scaled by frame time)
  bl::Vec3 offset;             // m, world offset from the target

  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<CamFollow>& t);
};

}  // namespace busline
