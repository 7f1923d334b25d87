#pragma once
// Sits on the city's water beside its trigger volume: whatever moves in the water
// is slowed hard, so a vehicle that drives off the bank comes to rest in the
// river instead of driving along its bed.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace bl {
class RigidBody;
}

namespace busline {

class WaterDrag : public bl::Component {
 public:
  float drag = 10.0f;  // 1/s, share of the velocity taken away per second (as a rigid body's drag)

  void everyPhysicsStep() override;
  void onTriggerStay(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<WaterDrag>& t) { t.field("drag", &WaterDrag::drag); }

 private:
  // A body with several colliders in the water is slowed once per step.
  std::vector<bl::RigidBody*> slowedThisStep_;
};

}  // namespace busline
