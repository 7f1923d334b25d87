/*
 * Turns a PersonLook into meshes, child objects and components on a root object, with the sizes
 * derived from the body shape's proportions. makePerson rolls a look from kind and seed and hands
 * a new object to buildPerson; the "person" generator does the same with an object it is given,
 * and the templates go through makePerson. The body mesh is modelled from the feet up in root
 * space, the limbs downwards from their own pivots.
 */
#include "content/people/person_builder.h"

#include <memory>
#include <string>

#include "platform/anim/anim_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/load_context.h"
#include "platform/core/object.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

namespace {

constexpr int kTemplatesPerKind = 8;
constexpr float kHipShare = 0.47f;       // of the height: where the legs hang from
constexpr float kShoulderShare = 0.80f;  // of the height: where the arms hang from
constexpr float kHeadShare = 0.13f;      // of the height: the head's size
constexpr float kArmShare = 0.36f;       // of the height: shoulder to fingertips
constexpr float kPersonMass = 70;        // kg

// The first call makes the material and stores it; later calls share it, since outfits differ only
// in vertex colours. A failed lookup just means it has to be made, so the error text is dropped.
std::shared_ptr<bl::Material> personPaint(bl::Engine& engine) {
  bl::AssetLibrary& assets = engine.assets();
  std::string error;
  if (assets.hasKind(bl::Material::kAssetKind)) {
    if (auto existing = assets.get<bl::Material>("personPaint", &error)) return existing;
  }
  auto m = std::make_shared<bl::Material>();
  m->vertexColors = true;
  assets.add<bl::Material>("personPaint", m);
  return m;
}

void personBox(bl::MeshBuilder& b, bl::Color color, bl::Vec3 center, bl::Vec3 size) {
  b.setColor(color);
  b.addBox(center, size);
}

// In metres: hipY and shoulderY are heights above the feet, head and armLength are sizes. A 1.74 m
// person gets hips at 0.82, shoulders at 1.39, a 0.23 head and 0.63 arms.
struct PersonRig {
  float hipY, shoulderY, head, armLength;
};

PersonRig personRigFor(const BodyProportions& p) {
  return {p.height * kHipShare, p.height * kShoulderShare, p.height * kHeadShare, p.height * kArmShare};
}

std::shared_ptr<bl::Mesh> personBodyMesh(const PersonLook& look, const BodyProportions& p,
                                         const PersonRig& r) {
  bl::MeshBuilder b;
  const float torso = r.shoulderY - r.hipY;
  personBox(b, look.shirt, {0, r.hipY + torso * 0.5f, 0}, {p.shoulders, torso, p.girth});
  // A waistband from 0.01 below the hip line to 0.07 above it; being 2% deeper than the torso, it
  // shows in front of the shirt instead of sharing its plane.
  personBox(b, look.trousers, {0, r.hipY + 0.03f, 0}, {p.shoulders * 0.9f, 0.08f, p.girth * 1.02f});
  const float neck = p.height * 0.03f;
  personBox(b, look.skin, {0, r.shoulderY + neck * 0.5f, 0}, {r.head * 0.4f, neck, r.head * 0.4f});
  const float headY = r.shoulderY + neck + r.head * 0.5f;
  const float headW = r.head * 0.78f;
  personBox(b, look.skin, {0, headY, 0}, {headW, r.head, r.head * 0.85f});
  // A nose, so that the way a person faces reads from the street.
  personBox(b, look.skin, {0, headY - r.head * 0.05f, r.head * 0.45f},
            {r.head * 0.14f, r.head * 0.2f, r.head * 0.12f});
  const float top = headY + r.head * 0.5f;
  switch (look.hair) {
    case HairStyle::Bald:
      break;
    case HairStyle::Short:
      personBox(b, look.hairColor, {0, top - r.head * 0.12f, -r.head * 0.05f},
                {headW * 1.06f, r.head * 0.3f, r.head * 0.85f});
      break;
    case HairStyle::Long:
      personBox(b, look.hairColor, {0, top - r.head * 0.12f, -r.head * 0.05f},
                {headW * 1.08f, r.head * 0.3f, r.head * 0.9f});
      // The hair down the back ends 0.3 of a head below the chin, just past the shoulder line,
      // because the neck is about 0.23 of a head long.
      personBox(b, look.hairColor, {0, headY - r.head * 0.2f, -r.head * 0.4f},
                {headW * 1.08f, r.head * 1.2f, r.head * 0.16f});
      break;
    case HairStyle::Cap:
      personBox(b, look.hairColor, {0, top, 0}, {headW * 1.12f, r.head * 0.3f, r.head * 0.95f});
      // The peak. lookFor leaves hatOfTheKind false for a Worker, so the hard hat needs the test
      // on the kind.
      if (look.hatOfTheKind || look.kind == PersonKind::Worker) {
        personBox(b, look.hairColor, {0, top - r.head * 0.12f, r.head * 0.5f},
                  {headW * 1.1f, r.head * 0.06f, r.head * 0.3f});
      }
      break;
  }
  return b.build();
}

// A limb hanging from its pivot: `upper` colour for most of it, `end` for the hand or shoe.
std::shared_ptr<bl::Mesh> personLimbMesh(float length, float thickness, bl::Color upper, bl::Color end,
                                         float endLength, float endForward) {
  bl::MeshBuilder b;
  personBox(b, upper, {0, -(length - endLength) * 0.5f, 0}, {thickness, length - endLength, thickness});
  // Moving the end forward by endForward while deepening it by twice that keeps its back about
  // level with the limb's, so a shoe grows only towards +z. The tip lies exactly `length` below
  // the pivot.
  personBox(b, end, {0, -length + endLength * 0.5f, endForward},
            {thickness * 1.05f, endLength, thickness + endForward * 2});
  return b.build();
}

bl::Object* personPart(bl::Engine& engine, bl::Object& root, const char* name, bl::Vec3 at,
                       std::shared_ptr<bl::Mesh> mesh, const std::shared_ptr<bl::Material>& paint) {
  bl::Object* o = engine.createObject(name, &root.transform());
  o->transform().setLocalPosition(at);
  auto* r = o->addComponent<bl::MeshRenderer>();
  r->setMesh(std::move(mesh));
  r->setSharedMaterial(paint);
  return o;
}

}  // namespace

void buildPerson(bl::Engine& engine, bl::Object& root, const PersonLook& look) {
  const BodyProportions p = proportionsOf(look.shape);
  const PersonRig r = personRigFor(p);
  const auto paint = personPaint(engine);
  personPart(engine, root, "Body", {}, personBodyMesh(look, p, r), paint);
  const float hipX = p.shoulders * 0.25f;
  // The leg is as long as the hip is high, so the soles land on y = 0. One mesh serves both legs,
  // and another both arms.
  auto leg = personLimbMesh(r.hipY, p.limb * 1.25f, look.trousers, look.shoes, 0.08f, 0.04f);
  personPart(engine, root, "LeftLeg", {-hipX, r.hipY, 0}, leg, paint);
  personPart(engine, root, "RightLeg", {hipX, r.hipY, 0}, leg, paint);
  // Half the torso plus half the arm puts the arm's inner face against the torso's side: 0.22 +
  // 0.055 = 0.275 m for the average shape.
  const float armX = p.shoulders * 0.5f + p.limb * 0.5f;
  auto arm = personLimbMesh(r.armLength, p.limb, look.shirt, look.skin, 0.09f, 0);
  personPart(engine, root, "LeftArm", {-armX, r.shoulderY - p.limb * 0.4f, 0}, arm, paint);
  personPart(engine, root, "RightArm", {armX, r.shoulderY - p.limb * 0.4f, 0}, arm, paint);

  auto* animator = root.addComponent<bl::Animator>();
  // An engine without animations (a content test) gets people who stand still.
  if (engine.assets().hasKind(bl::AnimatorController::kAssetKind)) {
    std::string error;
    if (auto controller = engine.assets().get<bl::AnimatorController>("person", &error)) {
      animator->setController(std::move(controller));
    } else {
      engine.log().error("person '" + root.name() + "': " + error);
    }
  }
  auto* body = root.addComponent<bl::RigidBody>();
  body->setMass(kPersonMass);
  body->setKinematic(true);
  body->setUseGravity(false);
  auto* capsule = root.addComponent<bl::CapsuleCollider>();
  const float radius = p.shoulders * 0.5f;
  capsule->setRadius(radius);
  capsule->setHeight(p.height);
  capsule->setCenter({0, p.height * 0.5f, 0});
  capsule->setTrigger(true);
}

// The seed both picks the look and ends the name, so asking twice for the same kind and seed gives
// two objects alike in both.
bl::Object* makePerson(bl::Engine& engine, PersonKind kind, uint32_t seed, bl::Object* parent) {
  const std::string name = std::string(personKindName(kind)) + std::to_string(seed);
  bl::Object* o = engine.createObject(name, parent ? &parent->transform() : nullptr, false);
  buildPerson(engine, *o, lookFor(kind, seed));
  return o;
}

void registerPeopleContent(bl::Engine& engine) {
  engine.templates().addGenerator(
      "person", [](bl::Object& target, const nlohmann::json& params, bl::LoadContext& ctx) {
        PersonKind kind = PersonKind::Passenger;
        uint32_t seed = 1;
        // A bad parameter is reported and skipped, and the person is still built from the rest:
        // {"kind": "Worker", "seed": -1} reports the seed and builds a Worker from seed 1. Kind
        // names must match exactly, capitals included.
        for (auto it = params.begin(); it != params.end(); ++it) {
          if (it.key() == "kind" && it->is_string() && personKindFromName(it->get<std::string>())) {
            kind = *personKindFromName(it->get<std::string>());
          } else if (it.key() == "seed" && it->is_number_unsigned()) {
            seed = it->get<uint32_t>();
          } else {
            ctx.error("person: bad parameter '" + it.key() +
                      "' (\"kind\": Passenger, Worker, Civilian, Prisoner, Policeman, Soldier or Gangster; "
                      "\"seed\": a whole number 0 or more)");
          }
        }
        buildPerson(ctx.engine(), target, lookFor(kind, seed));
      });
  for (int k = 0; k < kPersonKinds; ++k) {
    const auto kind = static_cast<PersonKind>(k);
    for (int n = 1; n <= kTemplatesPerKind; ++n) {
      // n is both the name's suffix and the seed, so "People/Worker3" makes an object "Worker3"
      // from seed 3. Kind and n are captured by value because the factory can run after this loop
      // has ended.
      engine.templates().addTemplate("People/" + std::string(personKindName(kind)) + std::to_string(n),
                                     [kind, n](bl::Engine& e, bl::LoadContext&) {
                                       return makePerson(e, kind, static_cast<uint32_t>(n), nullptr);
                                     });
    }
  }
}

}  // namespace busline
