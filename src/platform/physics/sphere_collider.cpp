/*
 * Hands the physics code a sphere by its radius alone, with no scale applied, and reports a change
 * only when the radius really differs.
 */
#include "platform/physics/sphere_collider.h"

namespace bl {

void SphereCollider::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius_;
  return s;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  describeCollider(t);
  t.field("radius", &SphereCollider::radius_).range(0, 1e6);  // m
}

}  // namespace bl
