#pragma once
#include "platform/physics/collider.h"

namespace bl {

// Scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);  // m, > 0

  ColliderShape shape() const override;
  static void describe(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;  // m
};

}  // namespace bl
