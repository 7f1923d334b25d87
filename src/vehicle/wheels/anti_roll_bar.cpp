/*
 * Each physics step turns the difference in travel between two wheels into opposing forces on the
 * rigid body, and does nothing when that body is kinematic or absent.
 */
#include "vehicle/wheels/anti_roll_bar.h"

#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"

namespace busline {

float AntiRollBar::travelOf(const bl::WheelCollider& wheel) {
  bl::WheelHit hit;
  // A wheel without travel has nothing to share with its partner.
  if (wheel.suspensionDistance <= 0 || !wheel.getGroundHit(hit)) return 1;
  const float below = -wheel.transform().inverseTransformPoint(hit.point).y;
  return (below - wheel.radius) / wheel.suspensionDistance;
}

void AntiRollBar::everyPhysicsStep() {
  if (!WheelL || !WheelR) return;
  bl::RigidBody* body = object().getComponent<bl::RigidBody>();
  if (!body || body->isKinematic()) return;
  // Travel 0.25 left and 0.75 right gives -2500: the body is pushed up with 2500 N at the left
  // wheel and down as hard at the right. A wheel off the ground still counts as 1 here but
  // receives no force.
  const float force = (travelOf(*WheelL) - travelOf(*WheelR)) * AntiRoll;
  if (WheelL->isGrounded())
    body->addForceAtPosition(WheelL->transform().up() * -force, WheelL->transform().position());
  if (WheelR->isGrounded())
    body->addForceAtPosition(WheelR->transform().up() * force, WheelR->transform().position());
}

void AntiRollBar::describe(bl::TypeBuilder<AntiRollBar>& t) {
  t.field("WheelL", &AntiRollBar::WheelL);
  t.field("WheelR", &AntiRollBar::WheelR);
  t.field("AntiRoll", &AntiRollBar::AntiRoll);
}

}  // namespace busline
