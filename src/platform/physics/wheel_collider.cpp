/*
 * Turns the state that the last physics step left in the wheel into a contact report, a world pose
 * and rpm, and gives the wheel's shape and fields; no simulation happens here.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>

#include "platform/core/object.h"

namespace bl {

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  // Cleared first, so a caller that ignores the result finds no collider instead of an old
  // contact.
  hit = {};
  if (!grounded_) return false;
  hit.point = hitPoint_;
  hit.normal = hitNormal_;
  hit.forwardDir = hitForward_;
  hit.sidewaysDir = hitSideways_;
  hit.force = hitForce_;
  hit.forwardSlip = forwardSlip_;
  hit.sidewaysSlip = sidewaysSlip_;
  hit.collider = hitCollider_.get();
  return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  Quat frame = t.rotation();
  // A negative distance counts as no travel. With the defaults the rest length is 0.3 * (1 - 0.5)
  // = 0.15 m.
  float travel = std::max(suspensionDistance, 0.0f);
  // Before the first step the wheel sits at its rest point.
  float length = suspensionLength_ >= 0 ? suspensionLength_ : travel * (1 - suspensionSpring.targetPosition);
  // The length runs along the rotated up axis in metres, so the object's scale does not stretch
  // it.
  position = t.transformPoint(center()) - (frame * Vec3::up()) * length;
  rotation = frame * fromEuler(spinAngle_, steerAngle, 0);
}

float WheelCollider::rpm() const {
  // From rad/s: a spin of 10 gives about 95.5 rpm.
  return spin_ * 60.0f / (2 * kPi);
}

ColliderShape WheelCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Wheel;
  s.radius = radius;
  return s;
}

void WheelCollider::describe(TypeBuilder<WheelCollider>& t) {
  describeCollider(t, false);
  t.field("radius", &WheelCollider::radius)
      .range(0.01, 100)  // m
      .field("mass", &WheelCollider::mass)
      .range(0.01, 1e5)  // kg
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .range(0, 100)  // m
      .field("suspensionSpring", &WheelCollider::suspensionSpring)
      .field("forwardFriction", &WheelCollider::forwardFriction)
      .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
      .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
      .field("holdSpeed", &WheelCollider::holdSpeed)
      .field("rollingResistance", &WheelCollider::rollingResistance)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace bl
