#pragma once
// A triangle mesh. Static meshes collide as their triangles (both faces); a
// convex mesh collides as the convex hull of its vertices and may be part of
// a moving body. A mesh collider on a moving body is always used convex.
//
// The mesh is set in code (generators, or converted from a renderer mesh);
// when none is set, the world's mesh provider is asked for the object's mesh.
#include <memory>

#include "platform/physics/collider.h"

namespace bl {

class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const PhysicsMeshData>& mesh() const { return mesh_; }
  // Shared, not copied: the data must not change while a collider uses it.
  void setMesh(std::shared_ptr<const PhysicsMeshData> mesh);
  void setMesh(PhysicsMeshData mesh);
  bool convex() const { return convex_; }
  void setConvex(bool convex);

  ColliderShape shape() const override;
  static void describe(TypeBuilder<MeshCollider>& t);

 private:
  std::shared_ptr<const PhysicsMeshData> mesh_;
  bool convex_ = false;
};

}  // namespace bl
