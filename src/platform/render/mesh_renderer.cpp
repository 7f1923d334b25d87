/*
 * Keeps one object's mesh, material and cached world box, and joins the engine's RenderWorld, if
 * there is one, while enabled. The flag ownsMaterial_ links the two material calls:
 * setSharedMaterial() clears it, and the next material() swaps in a private copy and sets it
 * again.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/frustum.h"
#include "platform/render/render_world.h"

namespace bl {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh_)
      .field("material", &MeshRenderer::material_)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  const RenderWorld* world = RenderWorld::find(engine());
  // The data is dropped on the mesh itself, so other holders of the same mesh lose it too. With no
  // render world at all it is kept.
  if (mesh_ && !mesh_->dynamic && world && !world->rendering()) mesh_->dropDrawingData();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
  if (!ownsMaterial_) {
    std::shared_ptr<Material> source = material_ ? material_ : engine().assets().get<Material>("Default");
    auto copy = source ? std::make_shared<Material>(*source) : std::make_shared<Material>();
    copy->assetName = (source ? source->assetName : std::string("Default")) + " (Instance)";
    material_ = std::move(copy);
    ownsMaterial_ = true;
  }
  return material_;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* mesh = mesh_.get();
  const uint64_t tv = transform().version();
  const uint64_t mv = mesh ? mesh->version() : 0;
  // Compared by owner, so a new mesh at a freed one's address is still new.
  const bool sameMesh = !boundsMesh_.owner_before(mesh_) && !mesh_.owner_before(boundsMesh_);
  // Three keys guard the cached box: transform version, mesh identity and mesh version. A change
  // to one of them rebuilds it, and storing all three afterwards makes the next call a plain read.
  if (tv != boundsTransformVersion_ || !sameMesh || mv != boundsMeshVersion_) {
    bounds_ = mesh ? transformBounds(mesh->bounds(), transform().localToWorld()) : Bounds{transform().position(), {}};
    boundsTransformVersion_ = tv;
    boundsMeshVersion_ = mv;
    boundsMesh_ = mesh_;
  }
  return bounds_;
}

void MeshRenderer::onEnable() {
  if (auto* world = RenderWorld::find(engine())) world->add(*this);
}

void MeshRenderer::onDisable() {
  if (auto* world = RenderWorld::find(engine())) world->remove(*this);
}

}  // namespace bl
