/*
 * Builds the bomb scene on the first deck of the city that is marked as having a bomb. The deck's
 * middle places the explosion, the camera and the device; its end farther from the bus's start
 * gets the trigger volume. BombScript sits on that trigger and is handed the objects built here,
 * while the HUD, the dialogs and the bridge models are named to the load context by scene path.
 */
#include <cmath>

#include "content/city/city_model.h"
#include "content/city/city_names.h"
#include "content/city/landmarks.h"
#include "content/levels/level_file.h"
#include "hazards/bomb_script.h"
#include "hazards/hazard_parts.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"

namespace busline {

namespace {

constexpr const char* kBombBridgePath = "/City/Bomb Bridge";
constexpr float kBombTriggerDepth = 4;          // m along the road
constexpr float kBombTriggerHeight = 5;         // m
constexpr bl::Vec3 kBombViewOffset{38, 16, 0};  // m from the deck's middle, across and up (deck axes)
constexpr float kBombDeviceMass = 40;           // kg: it rests on the deck and falls with it

const BridgeDeck* bombDeckOf(const CityModel& city) {
  for (const BridgeDeck& d : city.landmarks.bridges) {
    if (d.bomb) return &d;
  }
  return nullptr;
}

// The device: a crate of charges with a red lamp, beside the kerb, on a body of
// its own so that it drops with the deck.
void bombPlaceDevice(bl::Engine& engine, bl::Object& parent, bl::Vec3 at, float heading) {
  bl::MeshBuilder mesh;
  mesh.setColor({0.22f, 0.24f, 0.2f, 1});
  mesh.addBox({0, 0.25f, 0}, {0.9f, 0.5f, 0.6f});
  mesh.setColor({0.75f, 0.12f, 0.08f, 1});
  for (float x : {-0.3f, 0.0f, 0.3f}) mesh.addCylinder({x, 0.5f, 0}, 0.1f, 0.35f, 8);
  mesh.setColor({1, 0.1f, 0.05f, 1});
  mesh.addBox({0, 0.95f, 0}, {0.12f, 0.12f, 0.12f});
  bl::Object* device = hazardPaintedPart(engine, "Bomb Device", parent, mesh);
  device->setTag(kHarmlessTag);
  device->transform().setPosition(at);
  device->transform().setEulerAngles({0, heading, 0});
  // The collider matches the crate only, not the charges and lamp on top. Its centre at half the
  // crate's height puts the underside at the object's origin, so the position passed in is that of
  // the base.
  auto* box = device->addComponent<bl::BoxCollider>();
  box->setCenter({0, 0.25f, 0});
  box->setSize({0.9f, 0.5f, 0.6f});
  device->addComponent<bl::RigidBody>()->setMass(kBombDeviceMass);
}

}  // namespace

void buildBombHazard(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city,
                     bl::LoadContext& ctx) {
  const BridgeDeck* deck = bombDeckOf(city);
  if (!deck) {
    // Nothing has been created yet, so the level gets no countdown and no blast from here.
    ctx.error("hazards: level " + std::to_string(file.level) + ": the city has no bomb bridge");
    return;
  }
  const float roadY = city.start.position.y;
  const bl::Vec2 along = deck->deck.along();
  // A deck 60 m long has halfSize.y 30, so its ends are taken 42 m from the middle.
  const float reach = deck->deck.halfSize.y + 12;  // m, where the city marks the bridge's ends
  const bl::Vec2 endA = deck->deck.center - along * reach, endB = deck->deck.center + along * reach;
  // The far side is the one away from where the bus starts.
  const bl::Vec2 start = bl::xz(hazardStartPosition(file, city));
  // With the start 100 m from endA and 180 m from endB, the trigger goes to endB; equal distances
  // also choose endB.
  const bool bIsFar = bl::length(endB - start) >= bl::length(endA - start);
  const bl::Vec2 far = bIsFar ? endB : endA;
  const float inward = bIsFar ? deck->deck.heading : deck->deck.heading + 180;

  bl::Object* bomb = engine.createObject("Bomb", &level.transform());
  bl::Object* trigger = engine.createObject("BombTrigger", &bomb->transform());
  trigger->transform().setPosition(bl::fromXZ(far, roadY));
  trigger->transform().setEulerAngles({0, inward, 0});
  auto* volume = trigger->addComponent<bl::BoxCollider>();
  volume->setTrigger(true);
  // Raised by half its height, so the volume stands on road level instead of reaching 2.5 m below
  // it.
  volume->setCenter({0, kBombTriggerHeight * 0.5f, 0});
  volume->setSize({deck->deck.halfSize.x * 2, kBombTriggerHeight, kBombTriggerDepth});

  const bl::Vec3 middle = bl::fromXZ(deck->deck.center, roadY);
  // Created inactive, as a template: the script clones it at the blast and activates the clone.
  bl::Object* explosion = engine.createObject("Explosion", &bomb->transform(), false);
  explosion->transform().setPosition(middle + bl::Vec3{0, 1, 0});
  explosion->addComponent<bl::ParticleSystem>()->preset = "explosion";

  const bl::Vec2 across = deck->deck.across();
  const bl::Vec3 view = middle + bl::fromXZ(across * kBombViewOffset.x + along * kBombViewOffset.z) +
                        bl::Vec3{0, kBombViewOffset.y, 0};
  bl::Object* cam = hazardViewCamera(engine, "Bomb View Camera", *bomb, view, middle);

  // With a deck half width of 6 m the device stands 4.4 m to the side of the middle.
  const bl::Vec2 kerb = deck->deck.center + across * (deck->deck.halfSize.x - 1.6f);
  bombPlaceDevice(engine, *bomb, bl::fromXZ(kerb, roadY + 0.3f), deck->deck.heading);

  auto* script = trigger->addComponent<BombScript>();
  script->explosionParticles = explosion;
  script->cam = cam;
  // The script tests each of these references before use, so one that stays empty skips its own
  // step and the rest of the blast goes on.
  hazardWireComponent(ctx, kHazardCountdownTextPath, script->timerText);
  hazardWireObject(ctx, kHazardHudPath, script->gameplayUI);
  hazardWireObject(ctx, kHazardFailedPath, script->levelFailedDialog);
  hazardWireObject(ctx, std::string(kBombBridgePath) + "/Bridge", script->bridge);
  hazardWireObject(ctx, std::string(kBombBridgePath) + "/Broken Bridge", script->brokenBridge);
  hazardWireObject(ctx, std::string(kBombBridgePath) + "/Blocks", script->blocks);
  hazardWireComponent(ctx, kHazardObjectivePath, script->objDialog);
}

}  // namespace busline
