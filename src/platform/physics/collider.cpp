/*
 * Adds a collider to the physics world on enable and removes it on disable. record_ links it to
 * that world; while it is null, setters only store their value and nobody is told.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace bl {

void Collider::onEnable() {
  if (physics_detail::WorldImpl* world = physics_detail::implOf(engine())) {
    world->addCollider(*this);
  } else {
    engine().log().error("collider on '" + object().path() +
                         "' has no physics world to join (registerPhysicsModule was not called)");
  }
}

void Collider::onDisable() {
  // record_ is null when onEnable found no world to join.
  if (record_) record_->world->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(Vec3 center) {
  if (center_ == center) return;
  center_ = center;
  shapeChanged();
}

void Collider::setMaterial(const PhysicsMaterial& material) {
  material_ = material;
}

void Collider::shapeChanged() {
  if (record_) record_->world->colliderChanged(*record_);
}

RigidBody* Collider::attachedRigidBody() const {
  // A record without a body is a static collider, so both cases give null.
  return record_ && record_->body ? record_->body->rb : nullptr;
}

Vec3 Collider::worldCenter() const {
  return transform().transformPoint(center_);
}

}  // namespace bl
