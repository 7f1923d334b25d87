/*
 * Stores a capsule's measures as they were set, reports real changes through shapeChanged(), and
 * corrects inconsistent values only in shape().
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

namespace bl {

void CapsuleCollider::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  axis = std::clamp(axis, 0, 2);
  if (direction_ == axis) return;
  direction_ = axis;
  shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius_;
  // Radius 0.5 with height 0.6 yields 1.0, a sphere, while height_ keeps 0.6.
  s.height = std::max(height_, 2 * radius_);
  // Clamped again because describe exposes direction_ directly, past setDirection.
  s.axis = std::clamp(direction_, 0, 2);
  return s;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  describeCollider(t);
  t.field("radius", &CapsuleCollider::radius_)
      .range(0, 1e6)  // m
      .field("height", &CapsuleCollider::height_)
      .field("direction", &CapsuleCollider::direction_);
}

}  // namespace bl
