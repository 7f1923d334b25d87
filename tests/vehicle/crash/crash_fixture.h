#pragma once
// A small crash scene: a bus with the real crash detection gliding (no gravity)
// into one thing, with the level scene's parts the detection looks up: the
// HUD, the rewind offer, the failed screen, the recover timer, a driving
// camera and the hit camera.
#include <string>

#include "level/level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "vehicle/crash/car_collision_detection_script.h"

namespace busline::test {

struct CrashScene {
  LevelFixture f;
  bl::Object* bus = nullptr;
  CarCollisionDetectionScript* detection = nullptr;
  bl::Object* hud = nullptr;
  bl::Object* watchVideo = nullptr;
  bl::Object* levelFailed = nullptr;
  bl::Object* recoverTimer = nullptr;
  bl::Object* mainCamera = nullptr;
  bl::Object* hitCamera = nullptr;

  explicit CrashScene(bool showHitPoint = false) {
    bl::Engine& e = f.engine;
    bl::Object* canvas = e.createObject("Canvas");
    hud = e.createObject("HUD", &canvas->transform());
    watchVideo = e.createObject("WatchVideo", &canvas->transform(), false);
    levelFailed = e.createObject("LevelFailed", &canvas->transform(), false);
    recoverTimer = e.createObject("CarRecoverTimer", &canvas->transform(), false);
    mainCamera = e.createObject("Main Camera");
    mainCamera->setTag("MainCamera");
    mainCamera->addComponent<bl::Camera>();
    hitCamera = e.createObject("CarHitCamera");
    hitCamera->addComponent<bl::Camera>();

    bus = e.createObject("Bus", nullptr, false);
    bus->setTag("Car");
    bus->addComponent<bl::BoxCollider>()->setSize({2.5f, 3, 11});
    auto* body = bus->addComponent<bl::RigidBody>();
    body->setMass(11000);
    body->setUseGravity(false);
    detection = bus->addComponent<CarCollisionDetectionScript>();
    detection->carHit = sound("HitSound", "bump");
    detection->carCrash = sound("CrashSound", "crash");
    detection->canShowHitPoint = showHitPoint;
    bus->setActive(true);
    f.run(0.05);
  }

  bl::AudioSource* sound(const std::string& name, const std::string& clip) {
    auto* s = f.engine.createObject(name, &bus->transform())->addComponent<bl::AudioSource>();
    s->playOnAwake = false;
    s->clip = f.engine.assets().get<bl::AudioClip>(clip);
    return s;
  }

  // A box 4 m ahead of the bus's nose, solid or a trigger volume.
  bl::Object* thingAhead(const std::string& name, const std::string& tag = "Untagged", bool trigger = false,
                         bl::Object* parent = nullptr) {
    bl::Object* o = f.engine.createObject(name, parent ? &parent->transform() : nullptr);
    o->setTag(tag);
    o->transform().setPosition({0, 0, 10});
    auto* box = o->addComponent<bl::BoxCollider>();
    box->setSize({6, 4, 1});
    box->setTrigger(trigger);
    return o;
  }

  // Glides the bus forward at `speed` m/s for `seconds`.
  void glide(float speed, double seconds = 1) {
    bus->getComponent<bl::RigidBody>()->setVelocity({0, 0, speed});
    f.run(seconds);
  }

  bool crashSounded() const { return detection->carCrash->isPlaying(); }
  bool bumpSounded() const { return detection->carHit->isPlaying(); }
};

}  // namespace busline::test
