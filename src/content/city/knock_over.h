#pragma once
// Light street furniture (lamp posts, benches, bins, hydrants, cones, crates,
// small trees...) is a dynamic body that sleeps until something hits it, so
// that a bus knocks it over and loses a little speed instead of stopping dead.
// Until then it is drawn as part of its chunk's combined mesh; the first hit
// takes it out of that mesh and gives it a renderer of its own that moves with it.
#include <memory>
#include <vector>

#include "content/city/city_content.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace busline {

// How a light prop stands and falls: its box (m, x across, y up, z along) and mass.
struct KnockableShape {
  bl::Vec3 size;   // m
  float mass = 0;  // kg
};
// False for what stays put: buildings' neighbours, big trees, shelters, pumps, towers.
bool isKnockable(const Prop& prop);
KnockableShape knockableShape(const Prop& prop);

// Where a prop's triangles lie in a combined mesh: a range of vertices.
struct MeshPart {
  std::shared_ptr<bl::Mesh> mesh;
  int first = 0, count = 0;
};

class KnockOver : public bl::Component {
 public:
  bool knocked = false;  // read only: hit at least once

  // Set up by the city builder.
  PropKind kind = PropKind::Lamp;
  float scale = 1;
  std::vector<MeshPart> parts;  // the prop inside its chunk's meshes (detail, far)
  std::shared_ptr<bl::Material> material;

  void onCollisionEnter(const bl::Collision& collision) override;
  // Takes the prop out of the chunk meshes and draws it on its own.
  void knockOver();

  static void describe(bl::TypeBuilder<KnockOver>& t) { t.field("knocked", &KnockOver::knocked); }
};

// On the city's root: puts every piece of street furniture to sleep once the
// physics world has taken them in, then switches itself off.
class FurnitureSleeper : public bl::Component {
 public:
  std::vector<bl::Ref<bl::RigidBody>> bodies;

  void everyPhysicsStep() override;
  static void describe(bl::TypeBuilder<FurnitureSleeper>&) {}

 private:
  int steps_ = 0;
};

}  // namespace busline
