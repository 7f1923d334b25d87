#pragma once
// Couples a left and a right wheel of one axle: the more one side's spring
// is compressed than the other's, the harder the body is pushed back level,
// which keeps a tall bus from leaning far out in bends. Sits on the bus.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/wheel_collider.h"

namespace busline {

class AntiRollBar : public bl::Component {
 public:
  bl::Ref<bl::WheelCollider> WheelL, WheelR;
  float AntiRoll = 5000;  // N per whole difference in suspension travel

  // 0 fully compressed .. 1 fully extended (or off the ground).
  static float travelOf(const bl::WheelCollider& wheel);

  void everyPhysicsStep() override;

  static void describe(bl::TypeBuilder<AntiRollBar>& t);
};

}  // namespace busline
