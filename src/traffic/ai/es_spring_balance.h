#pragma once
// The anti-roll bar of one axle of an AI car: pushes the body down on the
// wheel whose spring is more compressed and up on the other, in proportion
// to the difference in their travel.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace busline {

class ESSpringBalance : public bl::Component {
 public:
  bl::Ref<bl::WheelCollider> m_mywheelleft, m_mywheelright;
  bl::Ref<bl::RigidBody> CarRigidBody;  // found on first frame when empty
  float AntiRollFactor = 5000;          // N per unit of travel difference

  void onFirstFrame() override;
  void everyPhysicsStep() override;

  static void describe(bl::TypeBuilder<ESSpringBalance>& t);
};

}  // namespace busline
