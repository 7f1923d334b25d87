#include "vehicle/addons/bus_alive_parts.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"
#include "vehicle/addons/map_follow.h"
#include "vehicle/addons/mini_map_view.h"
#include "vehicle/addons/shadow_and_look.h"
#include "vehicle/addons/vehicle_off_ground_script.h"
#include "vehicle/audio/audio_script.h"
#include "vehicle/audio/sound_script.h"
#include "vehicle/car_control.h"
#include "vehicle/wheels/anti_roll_bar.h"
#include "vehicle/wheels/skidmarks.h"
#include "vehicle/wheels/wheel_alignment.h"
#include "vehicle/wheels/wheel_skidmarks.h"

namespace busline {

namespace {

// N per whole difference of travel. The lean in a fast bend is part of how a bus feels and the
// stiffest-sprung bus leans only about 2.7 degrees without a bar, so the bar only steadies the body:
// it takes a few tenths of a degree off and leaves the grip and slide figures as they were.
constexpr float kAntiRoll = 1500;
// m/s of sideways slip where a tyre starts to draw: a heavy bus slides less than a car, so its marks
// start below the usual 6.5 m/s or a handbrake turn would leave no strip at all.
constexpr float kMarkStartSlip = 3;
constexpr float kSmokeLifetime = 1.2f;  // s
// The engine note: a deep idle at rest, up to half again the recorded pitch near top speed.
constexpr float kEngineMinPitch = 0.55f, kEngineMaxPitch = 1.5f;
constexpr float kEngineMinVolume = 0.35f, kEngineMaxVolume = 0.8f;

bl::Object* addSkidSmoke(bl::Engine& engine, bl::Object& bus) {
  bl::Object* smoke = engine.createObject("SkidSmoke", &bus.transform(), false);
  auto* particles = smoke->addComponent<bl::ParticleSystem>();
  particles->preset = "smoke";
  particles->playOnAwake = false;
  particles->looping = false;
  particles->emissionRate = 0;
  particles->startLifetime = {kSmokeLifetime * 0.6f, kSmokeLifetime};
  particles->startSpeed = {0.3f, 0.8f};
  particles->startSize = {0.5f, 0.9f};
  particles->startColor = bl::Color{0.85f, 0.85f, 0.85f, 0.5f};
  particles->startColorAlt = bl::Color{0.7f, 0.7f, 0.7f, 0.4f};
  particles->maxParticles = 120;
  smoke->setActive(true);
  return smoke;
}

// The engine voice on the loop the drive model starts, and the off-throttle layer beside it that the
// gear-change dip fills in with.
void addEngineVoice(bl::Engine& engine, bl::Object& bus, CarControl& car) {
  auto* voice = bus.addComponent<AudioScript>();
  voice->engineAudio = car.engineAudio;
  voice->minPitch = kEngineMinPitch;
  voice->maxPitch = kEngineMaxPitch;
  voice->minVolume = kEngineMinVolume;
  voice->maxVolume = kEngineMaxVolume;
  auto* sounds = bus.addComponent<SoundScript>();
  sounds->onSound = car.engineAudio;
  if (!car.engineAudio) return;
  bl::Object* layer = engine.createObject("EngineOff", &car.engineAudio->transform(), true);
  auto* off = layer->addComponent<bl::AudioSource>();
  off->clip = car.engineAudio->clip;
  off->loop = true;
  off->playOnAwake = true;
  off->volume = 0;
  off->pitch = SoundScript::kOffLayerPitch;
  sounds->offSound = off;
}

}  // namespace

void registerBusAliveTypes(bl::Engine& engine) {
  engine.types().add<Skidmarks>("Skidmarks");
  engine.types().add<WheelSkidmarks>("WheelSkidmarks");
  engine.types().add<WheelAlignment>("WheelAlignment");
  engine.types().add<AntiRollBar>("AntiRollBar");
  engine.types().add<AudioScript>("AudioScript");
  engine.types().add<SoundScript>("SoundScript");
  engine.types().add<VehicleOffGroundScript>("VehicleOffGroundScript");
  engine.types().add<VehicleMapSpotScript>("VehicleMapSpotScript");
  engine.types().add<MapScript>("MapScript");
  engine.types().add<MiniMapView>("MiniMapView");
  engine.types().add<ShadowScript>("ShadowScript");
  engine.types().add<LookAtTargetScript>("LookAtTargetScript");
}

void addBusAliveParts(bl::Engine& engine, bl::Object& bus) {
  auto* car = bus.getComponent<CarControl>();
  if (!car) {
    engine.log().error("bus '" + bus.name() + "': no CarControl to add the wheels and sounds to");
    return;
  }
  addEngineVoice(engine, bus, *car);
  bl::Object* smoke = addSkidSmoke(engine, bus);
  const char* colliders[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  const char* models[4] = {"Wheels/LeftFront", "Wheels/RightFront", "Wheels/LeftBack", "Wheels/RightBack"};
  bl::WheelCollider* wheels[4] = {};
  for (int i = 0; i < 4; ++i) {
    bl::Transform* colliderAt = bus.transform().find(colliders[i]);
    bl::Transform* modelAt = bus.transform().find(models[i]);
    if (!colliderAt || !modelAt) {
      engine.log().error("bus '" + bus.name() + "': no wheel '" + colliders[i] + "' or model '" + models[i] +
                         "'");
      return;
    }
    wheels[i] = colliderAt->object().getComponent<bl::WheelCollider>();
    auto* marks = colliderAt->object().addComponent<WheelSkidmarks>();
    marks->carControl = car;
    marks->startSlipValue = kMarkStartSlip;
    auto* align = modelAt->object().addComponent<WheelAlignment>();
    align->carControl = car;
    align->CorrespondingCollider = wheels[i];
    align->SlipPrefab = smoke;
  }
  auto* watcher = bus.addComponent<VehicleOffGroundScript>();
  for (bl::WheelCollider* w : wheels) watcher->wheels.emplace_back(w);
  for (int axle = 0; axle < 2; ++axle) {
    auto* bar = bus.addComponent<AntiRollBar>();
    bar->WheelL = wheels[axle * 2];
    bar->WheelR = wheels[axle * 2 + 1];
    bar->AntiRoll = kAntiRoll;
  }
}

}  // namespace busline
