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
#include "platform/math/quat.h"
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

class FurnitureSleeper;

// A light prop of a chunk, waiting for its object to be made.
struct FurnitureSpot {
  Prop prop;
  float base = 0;        // m, the ground under it
  MeshPart detail, far;  // the prop inside its chunk's meshes
  int crown = -1;        // its crown among the city's camera occluders (a tree's), or -1
};

// Makes the props' bodies under `holder`, each set in the pavement as it stands.
// Chunks make theirs the first time they come near, so a town full of furniture
// costs nothing to load.
void makeFurniture(bl::Engine& engine, bl::Object& holder, const std::vector<FurnitureSpot>& spots,
                   const std::shared_ptr<bl::Material>& material, FurnitureSleeper* sleeper);

class KnockOver : public bl::Component {
 public:
  bool knocked = false;  // read only: hit at least once

  // Set up by the city builder.
  PropKind kind = PropKind::Lamp;
  float scale = 1;
  std::vector<MeshPart> parts;  // the prop inside its chunk's meshes (detail, far)
  std::shared_ptr<bl::Material> material;
  bl::Ref<FurnitureSleeper> sleeper;
  bl::Vec3 restPosition;  // where it stands until it is hit
  bl::Quat restRotation;
  int crown = -1;  // its crown among the camera occluders on the sleeper's object, or -1

  // Each time the prop joins the physics (its chunk came near), it is put back
  // where it stands, unless it has been knocked over, and to sleep.
  void onEnable() override;
  void onCollisionEnter(const bl::Collision& collision) override;
  // Takes the prop out of the chunk meshes and draws it on its own; a fallen tree's crown
  // no longer stands in the camera's way.
  void knockOver();

  static void describe(bl::TypeBuilder<KnockOver>& t) { t.field("knocked", &KnockOver::knocked); }
};

// On the city's root: puts street furniture to sleep once the physics world has
// taken it in, and switches itself off while there is none waiting.
class FurnitureSleeper : public bl::Component {
 public:
  void sleepSoon(bl::RigidBody& body);

  void everyPhysicsStep() override;
  static void describe(bl::TypeBuilder<FurnitureSleeper>&) {}

 private:
  struct Waiting {
    bl::Ref<bl::RigidBody> body;
    int steps = 0;  // physics steps seen since it joined
  };
  std::vector<Waiting> waiting_;
};

}  // namespace busline
