#pragma once
// A wheel on a rigid body: a ray cast along the wheel's down axis each physics
// step, a spring-damper suspension, and a tyre that turns slip into force.
//
// The object's transform gives the top of the suspension (plus `center`); the
// wheel hangs up to `suspensionDistance` below it along the object's down axis
// and rolls along its forward axis (turned by `steerAngle` about its up axis).
// The wheel keeps its own spin and inertia: motor torque spins it up, brake
// torque slows it, the tyre couples it to the ground. Longitudinal force comes
// from the slip ratio and the forward curve, lateral force from the slip angle
// and the sideways curve, both limited together by a friction circle scaled by
// the suspension load. Rolling resistance, a small torque against the spin
// in proportion to the load, brings a coasting vehicle to rest. A braked wheel that has come to rest holds
// its contact point with static friction, so a heavy vehicle with a light brake stands on a slope without
// creeping.
//
// A step in front of the wheel (a kerb) is felt at the rim before the axle gets
// there: it lifts the wheel and pushes it back, so a weak push stops at a kerb
// and a fast one climbs it with a jolt (see wheel_edge.h).
//
// Trigger volumes find wheels as spheres of the wheel's radius at its centre.
#include "platform/core/ref.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_edge.h"
#include "platform/physics/wheel_friction.h"

namespace bl {

struct WheelHit {
  Vec3 point;                    // world contact point
  Vec3 normal;                   // ground normal; zero when not grounded
  Vec3 forwardDir;               // rolling direction on the ground
  Vec3 sidewaysDir;              // to the wheel's right on the ground
  float force = 0;               // N, suspension force (the tyre's load)
  float forwardSlip = 0;         // m/s, wheel surface speed minus ground speed: > 0 spinning, < 0 braking
  float sidewaysSlip = 0;        // m/s, sideways sliding speed of the contact patch, > 0 to the right
  Collider* collider = nullptr;  // the ground collider (valid for the rest of the frame)
};

class WheelCollider : public Collider {
 public:
  // Settings.
  float radius = 0.5f;              // m
  float mass = 20.0f;               // kg, of the wheel (its spin inertia is 0.5 * mass * radius^2)
  float suspensionDistance = 0.3f;  // m of travel
  SuspensionSpring suspensionSpring;
  WheelFrictionCurve forwardFriction = WheelFrictionCurve::forwardDefault();
  WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::sidewaysDefault();
  float wheelDampingRate = 0.25f;      // N*m*s, spin loss in the bearings
  float forceAppPointDistance = 0.0f;  // m above the contact point where the tyre forces act (less body roll)
  float holdSpeed = 0.2f;              // m/s below which a braked wheel holds the ground
  // Force against rolling per newton of load, 0..0.1 (0.01 to 0.03 for road tyres): a coasting
  // vehicle slows by about this many g and stands on grades gentler than it.
  float rollingResistance = 0;

  // Inputs, read every physics step.
  float motorTorque = 0;  // N*m, positive drives forward
  float brakeTorque = 0;  // N*m, >= 0
  float steerAngle = 0;   // degrees about the wheel's up axis, positive steers right

  // State after the last physics step.
  bool isGrounded() const { return grounded_; }
  // False (and a hit with a zero normal) when the wheel does not touch the ground.
  bool getGroundHit(WheelHit& hit) const;
  // World pose of the wheel: suspension travel, steer and spin applied.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  float rpm() const;                                // revolutions per minute, positive rolling forward
  float angularVelocity() const { return spin_; }   // rad/s about the axle
  float sprungMass() const { return sprungMass_; }  // kg of the vehicle this wheel carries at rest
  // Distance from the top of the suspension to the wheel centre, m (0..suspensionDistance).
  float suspensionLength() const { return suspensionLength_; }
  bool isHolding() const { return holding_; }

  ColliderShape shape() const override;
  static void describe(TypeBuilder<WheelCollider>& t);

 private:
  friend class physics_detail::WorldImpl;

  float spin_ = 0;               // rad/s
  float spinAngle_ = 0;          // degrees, 0..360
  float suspensionLength_ = -1;  // m; negative until the first step
  float sprungMass_ = 0;         // kg
  bool grounded_ = false;
  bool holding_ = false;
  Vec3 anchor_;  // world point held while holding
  Vec3 hitPoint_, hitNormal_, hitForward_, hitSideways_;
  float hitForce_ = 0, forwardSlip_ = 0, sidewaysSlip_ = 0;
  Ref<Collider> hitCollider_;
  float lastMotor_ = 0, lastBrake_ = 0, lastSteer_ = 0;
  float edgeProbeSign_ = 1;  // +1 probing ahead, -1 behind: follows the direction of travel
  physics_detail::WheelEdgeMemory edgeMemory_;
};

}  // namespace bl
