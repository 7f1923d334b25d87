#include "content/levels/checkpoint_gate.h"

#include <cstdint>

#include "missions/checkpoint_anim_script.h"
#include "platform/anim/anim_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace busline {

namespace {

using bl::Vec2;
using bl::Vec3;

constexpr float kPostHalfSpan = 2.45f;  // m from the lane centre to each post's middle
constexpr float kPostThickness = 0.3f;  // m
constexpr float kBannerBottom = kGateClearHeight;
constexpr float kBannerTop = kGateClearHeight + 0.9f;  // m
constexpr float kStripeTile = 1.0f;                    // m of gate per texture width
constexpr int kStripePixels = 32;                      // px each way

// Diagonal bands: solid, then see-through, so the colour of the look shows in both.
std::shared_ptr<bl::Texture> makeStripeTexture() {
  auto texture = bl::Texture::create(kStripePixels, kStripePixels, bl::TextureFormat::RGBA8);
  for (int y = 0; y < kStripePixels; ++y) {
    for (int x = 0; x < kStripePixels; ++x) {
      const bool band = ((x + y) % kStripePixels) < kStripePixels / 2;
      texture->setPixel(x, y, band ? bl::Color32{255, 255, 255, 255} : bl::Color32{150, 150, 150, 150});
    }
  }
  texture->wrap = bl::TextureWrap::Repeat;
  texture->filter = bl::TextureFilter::Trilinear;
  texture->mipmaps = true;
  return texture;
}

// A box whose faces carry the stripe in metres, so it runs on at the same size over posts and banner.
void addStripedBox(bl::MeshBuilder& b, Vec3 lo, Vec3 hi) {
  auto uv = [](float u, float v) { return Vec2{u / kStripeTile, v / kStripeTile}; };
  // Front and back (z), left and right (x): u runs sideways round the box, v up.
  b.addQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {0, 0, -1},
            uv(lo.x, lo.y), uv(lo.x, hi.y), uv(hi.x, hi.y), uv(hi.x, lo.y));
  b.addQuad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {0, 0, 1},
            uv(-hi.x, lo.y), uv(-hi.x, hi.y), uv(-lo.x, hi.y), uv(-lo.x, lo.y));
  b.addQuad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {-1, 0, 0},
            uv(-hi.z, lo.y), uv(-hi.z, hi.y), uv(-lo.z, hi.y), uv(-lo.z, lo.y));
  b.addQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0},
            uv(lo.z, lo.y), uv(lo.z, hi.y), uv(hi.z, hi.y), uv(hi.z, lo.y));
  b.addQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {0, 1, 0},
            uv(lo.x, lo.z), uv(lo.x, hi.z), uv(hi.x, hi.z), uv(hi.x, lo.z));
  b.addQuad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {0, -1, 0},
            uv(lo.x, hi.z), uv(lo.x, lo.z), uv(hi.x, lo.z), uv(hi.x, hi.z));
}

std::shared_ptr<bl::Mesh> buildGateMesh() {
  bl::MeshBuilder b;
  const float t = kPostThickness * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * kPostHalfSpan;
    addStripedBox(b, {x - t, 0, -t}, {x + t, kBannerTop, t});
  }
  addStripedBox(b, {-kPostHalfSpan - t, kBannerBottom, -t * 0.6f}, {kPostHalfSpan + t, kBannerTop, t * 0.6f});
  return b.build();
}

// `stripe` is made the first time a look is.
std::shared_ptr<bl::Material> lookNamed(bl::Engine& engine, const std::string& name, bl::Color color,
                                        std::shared_ptr<bl::Texture>& stripe) {
  std::string error;
  // A material file of the same name, where the project has one, wins over the built-in look.
  if (auto existing = engine.assets().get<bl::Material>(name, &error); existing && error.empty())
    return existing;
  auto m = std::make_shared<bl::Material>();
  m->shading = bl::Shading::Unlit;
  // Unlit draws the colour as it is: no emission on top, which would wash it out to white.
  m->color = color;
  if (!stripe) stripe = makeStripeTexture();
  m->mainTexture = stripe;
  m->blend = bl::BlendMode::Alpha;
  m->twoSided = true;
  engine.assets().add<bl::Material>(name, m);
  return m;
}

}  // namespace

CheckpointLooks checkpointLooks(bl::Engine& engine) {
  CheckpointLooks looks;
  std::string error;
  looks.mesh = engine.assets().get<bl::Mesh>("checkpointGate", &error);
  if (!looks.mesh) {
    looks.mesh = buildGateMesh();
    engine.assets().add<bl::Mesh>("checkpointGate", looks.mesh);
  }
  std::shared_ptr<bl::Texture> stripe;
  looks.green = lookNamed(engine, "checkpointGreen", {0.2f, 0.9f, 0.35f, 0.95f}, stripe);
  looks.orange = lookNamed(engine, "checkpointOrange", {1.0f, 0.55f, 0.1f, 0.95f}, stripe);
  looks.lightOrange = lookNamed(engine, "checkpointLightOrange", {1.0f, 0.8f, 0.5f, 0.8f}, stripe);
  if (engine.assets().hasKind(bl::AnimatorController::kAssetKind)) {
    looks.controller = engine.assets().get<bl::AnimatorController>("marker", &error);
    if (!looks.controller) engine.log().error("checkpoint gates: " + error);
  }
  return looks;
}

bl::Object* makeCheckpointGate(bl::Engine& engine, const CheckpointLooks& looks, const std::string& name,
                               bl::Object& route, Vec3 position, float heading) {
  bl::Object* gate = engine.createObject(name, &route.transform());
  gate->transform().setPosition(position);
  gate->transform().setEulerAngles({0, heading, 0});
  auto* trigger = gate->addComponent<bl::BoxCollider>();
  trigger->setTrigger(true);
  trigger->setSize(kGateTriggerSize);
  trigger->setCenter({0, kGateTriggerSize.y * 0.5f, 0});
  // The route switches the trigger on when this gate becomes the current one.
  trigger->setEnabled(false);
  auto* renderer = gate->addComponent<bl::MeshRenderer>();
  renderer->setMesh(looks.mesh);
  renderer->setSharedMaterial(looks.lightOrange);
  renderer->castShadows = false;
  if (looks.controller) gate->addComponent<bl::Animator>()->setController(looks.controller);
  gate->addComponent<CheckpointAnimScript>();
  return gate;
}

}  // namespace busline
