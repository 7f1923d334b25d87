#pragma once
// Base of every collider. A collider belongs to the nearest rigid body among
// its object and the object's ancestors (they move as one compound body), or
// is static when there is none. Static colliders follow their objects when
// code moves them.
//
// Trigger colliders never push: they report other colliders entering,
// staying in and leaving their volume. Events go to the components of the
// collider's object and of its rigid body's object.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_mesh.h"

namespace bl {

class Collider;
class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderRecord;
class WorldImpl;
ColliderRecord* recordOf(const Collider& c);
}  // namespace physics_detail

// What the world builds a collider's shape from (in the collider's own space, before scale).
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, TriangleMesh, ConvexMesh, Wheel };
  Kind kind = Kind::Box;
  Vec3 size{1, 1, 1};   // m, box
  float radius = 0.5f;  // m, sphere, capsule, wheel
  float height = 2.0f;  // m, capsule: end to end
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
  std::shared_ptr<const PhysicsMeshData> mesh;
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape's centre in the object's own space (scaled with the object).
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  const PhysicsMaterial& material() const { return material_; }
  void setMaterial(const PhysicsMaterial& material);

  // The rigid body this collider moves with; nullptr when static (or not in a world).
  RigidBody* attachedRigidBody() const;
  // The world centre of the shape.
  Vec3 worldCenter() const;

  virtual ColliderShape shape() const = 0;

 protected:
  Collider() = default;
  // The fields every collider shares; wheels have no trigger flag or material.
  template <class T>
  static void describeCollider(TypeBuilder<T>& t, bool surface = true) {
    t.field("center", &Collider::center_);
    if (surface) t.field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material_);
  }
  void onEnable() override;
  void onDisable() override;
  // Concrete colliders call this after changing what shape() returns.
  void shapeChanged();

 private:
  friend class physics_detail::WorldImpl;
  friend physics_detail::ColliderRecord* physics_detail::recordOf(const Collider&);

  physics_detail::ColliderRecord* record_ = nullptr;
  Vec3 center_;
  bool isTrigger_ = false;
  PhysicsMaterial material_;
};

}  // namespace bl
