#pragma once
#include "platform/physics/collider.h"

namespace bl {

// A cylinder with half-sphere ends along one of the object's axes.
class CapsuleCollider : public Collider {
 public:
  enum Axis { X = 0, Y = 1, Z = 2 };

  float radius() const { return radius_; }
  void setRadius(float radius);  // m, > 0
  float height() const { return height_; }
  void setHeight(float height);  // m, end to end; at least twice the radius
  int direction() const { return direction_; }
  void setDirection(int axis);  // 0 x, 1 y, 2 z

  ColliderShape shape() const override;
  static void describe(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;  // m
  float height_ = 2.0f;  // m
  int direction_ = Y;
};

}  // namespace bl
