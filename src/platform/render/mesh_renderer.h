#pragma once
// Draws a mesh with a material at its object's pose.
//
// Materials are shared: sharedMaterial() is the one the data or code gave,
// and changing it changes every renderer that holds it. material() gives this
// renderer its own copy the first time it is called (later calls return the
// same copy), so that changing it changes this renderer only.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/geometry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bl {

class MeshRenderer : public Component {
 public:
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  // When nothing draws (headless), a mesh that does not change keeps only its
  // shape from here on: its normals, colours and texture coordinates are freed.
  void setMesh(std::shared_ptr<Mesh> mesh);

  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  // Also ends this renderer's own copy, if it had one.
  void setSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy (of the shared material, or of the default one).
  const std::shared_ptr<Material>& material();
  bool hasOwnMaterial() const { return ownsMaterial_; }

  bool castShadows = true;
  bool receiveShadows = true;

  // World-space box around the mesh (empty at the object's position without a mesh).
  Bounds bounds() const;

  static void describe(TypeBuilder<MeshRenderer>& t);
  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderWorld;
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  int worldSlot_ = -1;  // index in the render world's list while enabled

  mutable Bounds bounds_;
  mutable uint64_t boundsTransformVersion_ = 0;
  mutable uint64_t boundsMeshVersion_ = 0;
  mutable std::weak_ptr<const Mesh> boundsMesh_;
};

}  // namespace bl
