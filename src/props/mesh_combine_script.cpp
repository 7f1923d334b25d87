/*
 * Merges the meshes under an object into one on its first frame, then hides the sources and shows
 * the result through the object's own renderer.
 */
#include "props/mesh_combine_script.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

void MeshCombineScript::describe(bl::TypeBuilder<MeshCombineScript>& t) {
  t.field("_material", &MeshCombineScript::_material);
}

void MeshCombineScript::onFirstFrame() {
  const bl::Mat4 toObject = transform().worldToLocal();
  std::vector<bl::CombineInstance> parts;
  std::vector<bl::Object*> carriers;
  for (bl::MeshRenderer* part : object().getComponentsInChildren<bl::MeshRenderer>()) {
    if (!part->mesh()) continue;
    // Goes from the part's space to the world and then into the object's space.
    parts.push_back({part->mesh(), toObject * part->transform().localToWorld()});
    // The object itself stays on, since it will carry the combined mesh.
    if (&part->object() != &object()) carriers.push_back(&part->object());
  }
  if (parts.empty()) return;
  std::shared_ptr<bl::Mesh> combined = bl::combineMeshes(parts);
  for (bl::Object* carrier : carriers) carrier->setActive(false);
  auto* renderer = object().getComponent<bl::MeshRenderer>();
  // An existing renderer is reused, and its previous mesh, already among the parts, is replaced.
  if (!renderer) renderer = object().addComponent<bl::MeshRenderer>();
  renderer->setMesh(std::move(combined));
  if (_material) renderer->setSharedMaterial(_material);
}

}  // namespace busline
