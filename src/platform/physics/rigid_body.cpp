/*
 * Holds a body's settings and carries calls to its Bullet body through record_, which is null
 * while the body has no place in the world. Setters of mass, gravity use, kinematic state and
 * centre of mass store the value and report it through changed(), while velocities and forces go
 * straight to Bullet. Without a record, velocities are kept in pending members and forces are
 * dropped. Angular velocities are degrees per second here and radians in Bullet.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"

namespace bl {

using physics_detail::fromBt;
using physics_detail::toBt;

void RigidBody::onEnable() {
  if (physics_detail::WorldImpl* world = physics_detail::implOf(engine())) {
    world->addBody(*this);
  } else {
    engine().log().error("rigid body on '" + object().path() +
                         "' has no physics world to join (registerPhysicsModule was not called)");
  }
}

void RigidBody::onDisable() {
  if (record_) record_->world->removeBody(*this);
}

void RigidBody::changed() {
  if (record_) record_->world->bodyChanged(*record_);
}

void RigidBody::setMass(float kg) {
  // Written as a negation so that NaN is refused too.
  if (!(kg > 0)) {
    engine().log().error("rigid body on '" + object().path() + "': mass must be above 0, got " +
                         std::to_string(kg));
    return;
  }
  if (mass_ == kg) return;
  mass_ = kg;
  changed();
}

void RigidBody::setUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  changed();
}

void RigidBody::setKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  changed();
}

Vec3 RigidBody::centerOfMass() const {
  // The record's centre is current only once its rebuild is done; until then the stored setting is
  // returned.
  return record_ && !record_->dirty ? record_->centerOfMass : centerOfMass_;
}

void RigidBody::setCenterOfMass(Vec3 local) {
  automaticCenterOfMass_ = false;
  centerOfMass_ = local;
  changed();
}

void RigidBody::resetCenterOfMass() {
  automaticCenterOfMass_ = true;
  changed();
}

Vec3 RigidBody::worldCenterOfMass() const {
  // The centre is in metres in the rotated frame, so the object's scale is left out.
  return transform().position() + transform().rotation() * centerOfMass();
}

Vec3 RigidBody::inertiaTensor() const {
  if (!record_) return {};
  btVector3 inv = record_->body->getInvInertiaDiagLocal();
  // Bullet keeps inverses, where 0 means an axis that cannot be turned: 0.25 gives 4, and 0 gives
  // 0 instead of infinity.
  auto invert = [](float v) { return v > 0 ? 1 / v : 0.0f; };
  return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

Vec3 RigidBody::velocity() const {
  return record_ ? fromBt(record_->body->getLinearVelocity()) : pendingVelocity_;
}

void RigidBody::setVelocity(Vec3 velocity) {
  if (!record_) {
    pendingVelocity_ = velocity;
    return;
  }
  record_->body->setLinearVelocity(toBt(velocity));
  // Setting zero does not rouse a sleeping body, so code may clear its velocity every step without
  // keeping it awake.
  if (velocity != Vec3{}) record_->world->wake(*record_);
}

Vec3 RigidBody::angularVelocity() const {
  return record_ ? fromBt(record_->body->getAngularVelocity()) * kRad2Deg : pendingAngularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 degreesPerSecond) {
  if (!record_) {
    pendingAngularVelocity_ = degreesPerSecond;
    return;
  }
  record_->body->setAngularVelocity(toBt(degreesPerSecond * kDeg2Rad));
  if (degreesPerSecond != Vec3{}) record_->world->wake(*record_);
}

// Linear velocity plus the spin's share at the offset from the centre of mass. Without a record
// only the pending linear part is returned.
Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
  if (!record_) return pendingVelocity_;
  const btRigidBody& body = *record_->body;
  return fromBt(body.getVelocityInLocalPoint(toBt(worldPoint) - body.getCenterOfMassPosition()));
}

namespace {

// Tests the record's state in the world, not isKinematic_, which the setter changes at once.
bool pushable(physics_detail::BodyRecord* r) {
  return r && !r->kinematicInWorld;
}

}  // namespace

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (!pushable(record_)) return;
  btRigidBody& body = *record_->body;
  btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Times mass, so that Bullet's division by it leaves the acceleration: 3 m/s^2 on 2 kg is a
      // force of 6 N.
      body.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + f);
      break;
  }
  record_->world->wake(*record_);
}

void RigidBody::addRelativeForce(Vec3 force, ForceMode mode) {
  addForce(transform().rotation() * force, mode);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (!pushable(record_)) return;
  btRigidBody& body = *record_->body;
  // Bullet takes the offset from the centre of mass, in world axes.
  btVector3 rel = toBt(worldPoint) - body.getCenterOfMassPosition();
  btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      body.applyForce(f * mass_, rel);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      // Changes the linear velocity by f whatever the mass, but the spin it adds still depends on
      // the inertia.
      body.applyImpulse(f * mass_, rel);
      break;
  }
  record_->world->wake(*record_);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  if (!pushable(record_)) return;
  btRigidBody& body = *record_->body;
  btVector3 t = toBt(torque);
  // Accelerations and velocity changes are angular (degrees), and skip the inertia.
  btVector3 inertiaTimes = body.getInvInertiaTensorWorld().inverse() * (t * kDeg2Rad);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Bullet multiplies a torque by the inverse inertia, so the inertia put in beforehand
      // cancels and the requested angular acceleration is left.
      body.applyTorque(inertiaTimes);
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t * kDeg2Rad);
      break;
  }
  record_->world->wake(*record_);
}

void RigidBody::addRelativeTorque(Vec3 torque, ForceMode mode) {
  addTorque(transform().rotation() * torque, mode);
}

bool RigidBody::isSleeping() const {
  // A parked body counts as asleep, since inWorld stays true for it.
  return record_ && record_->inWorld && !record_->kinematicInWorld && !record_->body->isActive();
}

void RigidBody::wakeUp() {
  if (record_) record_->world->wake(*record_);
}

void RigidBody::sleep() {
  if (record_ && !record_->kinematicInWorld) {
    // Cleared first, or the body would take up its old motion on waking.
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    record_->body->setActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  // Velocities are readouts because a registered body's live values sit in Bullet, not in a
  // member.
  t.field("mass", &RigidBody::mass_)
      .range(1e-4, 1e7)  // kg
      .field("drag", &RigidBody::drag_)
      .field("angularDrag", &RigidBody::angularDrag_)
      .field("useGravity", &RigidBody::useGravity_)
      .field("isKinematic", &RigidBody::isKinematic_)
      .field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass_)
      .field("centerOfMass", &RigidBody::centerOfMass_)
      .readout("velocity", [](const RigidBody& b) { return b.velocity(); })
      .readout("angularVelocity", [](const RigidBody& b) { return b.angularVelocity(); });
}

}  // namespace bl
