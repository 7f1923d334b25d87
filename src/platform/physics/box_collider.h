#pragma once
#include "platform/physics/collider.h"

namespace bl {

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);  // m, each > 0

  ColliderShape shape() const override;
  static void describe(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_{1, 1, 1};  // m, in the object's own space
};

}  // namespace bl
