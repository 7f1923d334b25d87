/*
 * Keeps a box's size, calls shapeChanged() only when a new size differs, and passes the size on
 * unscaled in shape().
 */
#include "platform/physics/box_collider.h"

namespace bl {

void BoxCollider::setSize(Vec3 size) {
  if (size_ == size) return;
  size_ = size;
  shapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size_;
  return s;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCollider(t);
  t.field("size", &BoxCollider::size_);
}

}  // namespace bl
