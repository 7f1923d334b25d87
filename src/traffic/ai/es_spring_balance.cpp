#include "traffic/ai/es_spring_balance.h"

namespace busline {

namespace {

// 1 when the wheel hangs free, 0 when fully compressed. A wheel without travel would divide by
// zero and poison the body with a NaN force: it counts as hanging free and gets no push.
struct WheelTravel {
  float travel = 1;
  bool grounded = false;
};

WheelTravel travelOf(const bl::WheelCollider& wheel, bl::Vec3& lastNormal) {
  WheelTravel t;
  bl::WheelHit hit;
  const bool grounded = wheel.getGroundHit(hit);
  lastNormal = hit.normal;
  if (!grounded || wheel.suspensionDistance <= 0) return t;
  const float y = wheel.transform().inverseTransformPoint(hit.point).y;
  t.travel = (-y - wheel.radius) / wheel.suspensionDistance;
  t.grounded = true;
  return t;
}

}  // namespace

void ESSpringBalance::onFirstFrame() {
  if (!CarRigidBody) CarRigidBody = object().getComponentInParent<bl::RigidBody>();
}

void ESSpringBalance::everyPhysicsStep() {
  if (!m_mywheelleft || !m_mywheelright || !CarRigidBody) return;
  bl::Vec3 normal;
  const WheelTravel left = travelOf(*m_mywheelleft, normal);
  const WheelTravel right = travelOf(*m_mywheelright, normal);
  // The normal read last decides, as with a single ground test after both wheels.
  if (normal == bl::Vec3{}) return;
  const float force = (left.travel - right.travel) * AntiRollFactor;
  if (left.grounded) {
    CarRigidBody->addForceAtPosition(m_mywheelleft->transform().up() * -force,
                                     m_mywheelleft->transform().position());
  }
  if (right.grounded) {
    CarRigidBody->addForceAtPosition(m_mywheelright->transform().up() * force,
                                     m_mywheelright->transform().position());
  }
}

void ESSpringBalance::describe(bl::TypeBuilder<ESSpringBalance>& t) {
  t.field("m_mywheelleft", &ESSpringBalance::m_mywheelleft)
      .field("m_mywheelright", &ESSpringBalance::m_mywheelright)
      .field("CarRigidBody", &ESSpringBalance::CarRigidBody)
      .field("AntiRollFactor", &ESSpringBalance::AntiRollFactor);
}

}  // namespace busline
