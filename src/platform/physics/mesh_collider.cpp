/*
 * Holds a shared mesh and a convex flag, and picks the shape kind from that flag.
 */
#include "platform/physics/mesh_collider.h"

namespace bl {

void MeshCollider::setMesh(std::shared_ptr<const PhysicsMeshData> mesh) {
  // No equality test here: setting the same pointer again still calls shapeChanged().
  mesh_ = std::move(mesh);
  shapeChanged();
}

void MeshCollider::setMesh(PhysicsMeshData mesh) {
  setMesh(std::make_shared<const PhysicsMeshData>(std::move(mesh)));
}

void MeshCollider::setConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  shapeChanged();
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
  s.mesh = mesh_;
  return s;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
  describeCollider(t);
  // mesh_ is not described as a field, so it comes from setMesh.
  t.field("convex", &MeshCollider::convex_);
}

}  // namespace bl
