/*
 * On creation, gives each non-trigger box collider that it finds under its object a cube mesh to
 * be seen by.
 */
#include "devscenes/collider_looks.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace devscenes {

void ColliderLooks::onCreate() {
  std::shared_ptr<bl::Mesh> cube = engine().assets().get<bl::Mesh>("Cube");
  for (bl::BoxCollider* box : object().getComponentsInChildren<bl::BoxCollider>(true)) {
    if (box->isTrigger()) continue;
    bl::Object* look = engine().createObject("Look", &box->object().transform());
    // The look is a child of the collider's own object, so the box's local centre and size serve
    // directly as position and scale; this relies on the cube mesh having unit size.
    look->transform().setLocalPosition(box->center());
    look->transform().setLocalScale(box->size());
    auto* renderer = look->addComponent<bl::MeshRenderer>();
    renderer->setMesh(cube);
    renderer->setSharedMaterial(material);
  }
}

}  // namespace devscenes
