#include "content/city/knock_over.h"

#include "content/city/city_mesh_parts.h"
#include "content/city/city_names.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/cameras/camera_occluders.h"

namespace busline {

bool isKnockable(const Prop& p) {
  switch (p.kind) {
    case PropKind::Tree:
      return p.scale <= kSmallTreeScale;
    case PropKind::Lamp:
    case PropKind::Bench:
    case PropKind::Bin:
    case PropKind::Hydrant:
    case PropKind::Dumpster:
    case PropKind::Crate:
    case PropKind::Barrel:
    case PropKind::Barrier:
    case PropKind::HayBale:
    case PropKind::Cone:
    case PropKind::Flagpole:
      return true;
    default:
      return false;
  }
}

KnockableShape knockableShape(const Prop& p) {
  const float s = p.scale;
  switch (p.kind) {
    case PropKind::Tree:
      return {{0.6f * s, 3.0f * s, 0.6f * s}, 350 * s};
    case PropKind::Lamp:
      return {{0.25f, 5.0f, 0.25f}, 250};
    case PropKind::Bench:
      return {{1.8f, 0.95f, 0.55f}, 60};
    case PropKind::Bin:
      return {{0.55f, 0.9f, 0.55f}, 30};
    case PropKind::Hydrant:
      return {{0.5f, 0.7f, 0.3f}, 120};
    case PropKind::Dumpster:
      return {{1.8f, 1.3f, 1.2f}, 500};
    case PropKind::Crate:
      return {{1.0f, 1.0f, 1.0f}, 80};
    case PropKind::Barrel:
      return {{0.64f, 0.95f, 0.64f}, 50};
    case PropKind::Barrier:
      return {{0.3f, 4.3f, 0.3f}, 60};
    case PropKind::HayBale:
      return {{1.2f, 1.2f, 1.6f}, 250};
    case PropKind::Cone:
      return {{0.44f, 0.7f, 0.44f}, 3};
    case PropKind::Flagpole:
      return {{0.2f, 8.0f, 0.2f}, 90};
    default:
      return {{1, 1, 1}, 100};
  }
}

void makeFurniture(bl::Engine& engine, bl::Object& holder, const std::vector<FurnitureSpot>& spots,
                   const std::shared_ptr<bl::Material>& material, FurnitureSleeper* sleeper) {
  // It sleeps a hair above the ground, out of contact: a resting contact would be
  // reported every physics step for every prop in town. Hit, it drops the last bit.
  constexpr float kRestGap = 0.08f;  // m
  // Heavy at the foot, as a post set in the pavement is: a blow higher up tips it over.
  constexpr float kFootShare = 0.2f;  // of the height
  for (const FurnitureSpot& spot : spots) {
    const Prop& p = spot.prop;
    // Made switched off and switched on complete, so its colliders join its body at once.
    bl::Object* prop = engine.createObject(propKindName(p.kind), &holder.transform(), false);
    prop->setTag(kCityTag);
    prop->transform().setPose({p.position.x, spot.base + kRestGap, p.position.y},
                              bl::fromEuler(0, p.heading, 0));
    const KnockableShape shape = knockableShape(p);
    auto* box = prop->addComponent<bl::BoxCollider>();
    box->setCenter({0, shape.size.y * 0.5f, 0});
    box->setSize(shape.size);
    auto* body = prop->addComponent<bl::RigidBody>();
    body->setMass(shape.mass);
    body->setAngularDrag(0.5f);
    body->setCenterOfMass({0, shape.size.y * kFootShare, 0});
    auto* knock = prop->addComponent<KnockOver>();
    knock->kind = p.kind;
    knock->scale = p.scale;
    knock->parts = {spot.detail, spot.far};
    knock->material = material;
    knock->sleeper = bl::Ref<FurnitureSleeper>(sleeper);
    knock->restPosition = prop->transform().position();
    knock->restRotation = prop->transform().rotation();
    knock->crown = spot.crown;
    prop->setActive(true);
  }
}

void KnockOver::onCollisionEnter(const bl::Collision& collision) {
  // Only something that moves into it knocks a prop over; resting on the ground, or
  // two props settling against each other, does not.
  constexpr float kKnockSpeed = 1.0f;  // m/s
  if (!knocked && collision.rigidBody && bl::length(collision.relativeVelocity) > kKnockSpeed) knockOver();
}

void KnockOver::knockOver() {
  if (knocked) return;
  knocked = true;
  for (const MeshPart& part : parts) {
    if (!part.mesh || part.count <= 0) continue;
    // Its vertices fold into one point: the triangles vanish, the rest of the chunk stays as it is.
    std::vector<bl::Vec3> vertices = part.mesh->vertices();
    const int end = part.first + part.count;
    if (end > static_cast<int>(vertices.size())) continue;
    for (int k = part.first; k < end; ++k) vertices[k] = vertices[part.first];
    part.mesh->setVertices(std::move(vertices));
  }
  if (crown >= 0 && sleeper) {
    if (auto* occluders = sleeper->object().getComponent<CameraOccluders>()) occluders->hide(crown);
  }
  bl::MeshBuilder b;
  addPropMesh(b, Prop{kind, {0, 0}, 0, scale}, 0);
  auto* renderer = object().addComponent<bl::MeshRenderer>();
  renderer->setMesh(b.build());
  renderer->setSharedMaterial(material);
}

void KnockOver::onEnable() {
  if (!knocked) transform().setPose(restPosition, restRotation);
  auto* body = object().getComponent<bl::RigidBody>();
  if (body && sleeper) sleeper->sleepSoon(*body);
}

void FurnitureSleeper::sleepSoon(bl::RigidBody& body) {
  waiting_.push_back({bl::Ref<bl::RigidBody>(&body), 0});
  if (!enabled()) setEnabled(true);
}

void FurnitureSleeper::everyPhysicsStep() {
  // The first step takes a body in awake; from the next it can be put to sleep.
  std::erase_if(waiting_, [](Waiting& w) {
    if (!w.body) return true;
    if (++w.steps < 2) return false;
    w.body->sleep();
    return true;
  });
  if (waiting_.empty()) setEnabled(false);
}

}  // namespace busline
