#pragma once
// A body moved by physics. Its colliders are those on its object and on
// descendants whose nearest rigid body it is; together they form one compound
// shape. A dynamic body writes its pose to its object after every physics
// step; a pose set by code is taken over at the next step (a teleport). A
// kinematic body follows its object's transform and pushes dynamic bodies.
//
// Angular quantities are in degrees (angular velocity in degrees per second).
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

class RigidBody;
namespace physics_detail {
struct BodyRecord;
class WorldImpl;
BodyRecord* recordOf(const RigidBody& rb);
}  // namespace physics_detail

enum class ForceMode {
  Force,           // N (or N*m), spread over the next physics step; needs the mass
  Acceleration,    // m/s^2 (or deg/s^2) over the next physics step; ignores the mass
  Impulse,         // N*s (or N*m*s), at once; needs the mass
  VelocityChange,  // m/s (or deg/s), at once; ignores the mass
};

class RigidBody : public Component {
 public:
  float mass() const { return mass_; }
  void setMass(float kg);  // > 0
  // Linear drag: each step the velocity is divided by (1 + drag * step). 0..inf (500 stops at once).
  float drag() const { return drag_; }
  void setDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  // Switching back to dynamic keeps the pose and starts at rest.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);

  // In the object's rotated frame, unscaled metres. Automatic (the volume-weighted
  // centre of the colliders) until set.
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local);
  void resetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  Vec3 inertiaTensor() const;  // kg*m^2 about the principal axes of the body frame

  Vec3 velocity() const;  // m/s
  void setVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;  // deg/s, world axes
  void setAngularVelocity(Vec3 degreesPerSecond);
  // Velocity of a world point moving with the body.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);  // in the body's own axes
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);  // in the body's own axes

  // A body that has been still for a while sleeps; any push, velocity change or
  // wheel input change wakes it.
  bool isSleeping() const;
  void wakeUp();
  void sleep();

  static void describe(TypeBuilder<RigidBody>& t);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class physics_detail::WorldImpl;
  friend physics_detail::BodyRecord* physics_detail::recordOf(const RigidBody&);
  void changed();

  physics_detail::BodyRecord* record_ = nullptr;
  float mass_ = 1.0f;          // kg
  float drag_ = 0.0f;          // 1/s
  float angularDrag_ = 0.05f;  // 1/s
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool automaticCenterOfMass_ = true;
  Vec3 centerOfMass_;            // m, used when not automatic
  Vec3 pendingVelocity_;         // m/s, set before the body is in a world
  Vec3 pendingAngularVelocity_;  // deg/s
};

}  // namespace bl
