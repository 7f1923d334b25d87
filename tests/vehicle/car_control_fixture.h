#pragma once
// A bus reduced to what the drive model touches: a 10 t box on four wheel
// colliders with the named children, lamps and sounds a bus template has.
// Without ground it floats with gravity off, so that a test can set its
// speed exactly and spin its wheels freely; with ground it stands on a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/game_setup.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "state/constants.h"
#include "vehicle/car_control.h"

namespace busline::test {

struct CarFixture {
  bl::Engine engine;
  bl::Object* bus = nullptr;
  CarControl* car = nullptr;
  bl::RigidBody* body = nullptr;
  bl::WheelCollider *fl = nullptr, *fr = nullptr, *rl = nullptr, *rr = nullptr;
  bl::Object *com = nullptr, *sounds = nullptr, *engineSound = nullptr, *audio = nullptr, *skid = nullptr;
  bl::Object *brakeLights = nullptr, *reverseLights = nullptr, *blinkLights = nullptr;
  bl::Object *leftIndicator = nullptr, *rightIndicator = nullptr;
  bl::AudioSource *horn = nullptr, *engineAudio = nullptr, *skidAudio = nullptr, *hitAudio = nullptr;

  explicit CarFixture(bool onGround = false) {
    Constants::resetForTests();
    engine.log().setPrintLevel(bl::LogLevel::Error);
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    bl::AudioSettings silent;
    silent.output = bl::AudioSettings::Output::Silent;
    bl::registerAudioModule(engine, silent);
    bl::registerPhysicsModule(engine);
    registerGame(engine);
    if (onGround) {
      bl::Object* ground = engine.createObject("Ground", nullptr, false);
      ground->transform().setPosition({0, -1, 0});
      ground->addComponent<bl::BoxCollider>()->setSize({400, 2, 400});
      ground->setActive(true);
    }
    bus = engine.createObject("FixtureBus", nullptr, false);
    body = bus->addComponent<bl::RigidBody>();
    body->setMass(10000);
    body->setUseGravity(onGround);
    auto* box = bus->addComponent<bl::BoxCollider>();
    box->setSize({2.4f, 2, 9});
    box->setCenter({0, 1.7f, 0});
    fl = wheel("Wheel_FL", {-1, 0.65f, 3});
    fr = wheel("Wheel_FR", {1, 0.65f, 3});
    rl = wheel("Wheel_RL", {-1, 0.65f, -3});
    rr = wheel("Wheel_RR", {1, 0.65f, -3});
    com = child("COM", nullptr, true);
    com->transform().setLocalPosition({0, 0.8f, 0.2f});
    sounds = child("Sounds", nullptr, false);
    engineSound = child("Engine", sounds, false);
    engineAudio = sound(engineSound, "engine", true, true);
    audio = child("Audio", nullptr, true);
    hitAudio = sound(audio, "crash", false, false);
    skid = child("SkidAudio", nullptr, false);
    skidAudio = sound(skid, "skid", true, true);
    horn = sound(bus, "horn", false, false);
    brakeLights = child("BrakeLights", nullptr, false);
    reverseLights = child("ReverseLights", nullptr, false);
    blinkLights = child("BlinkLights", nullptr, false);
    leftIndicator = child("LeftIndicator", nullptr, false);
    rightIndicator = child("RightIndicator", nullptr, false);

    car = bus->addComponent<CarControl>();
    car->Wheel_FL = fl;
    car->Wheel_FR = fr;
    car->Wheel_RL = rl;
    car->Wheel_RR = rr;
    car->GearRatio = {2};
    car->EngineTorque = 600;  // 300 N*m on each rear wheel at full throttle
    car->COM = com;
    car->engineAudio = engineAudio;
    car->skidAudio = skidAudio;
    car->hitAudio = hitAudio;
    car->brakeLights = brakeLights;
    car->reverseLights = reverseLights;
    car->blinkLights = blinkLights;
    car->leftIndicator = leftIndicator;
    car->rightIndicator = rightIndicator;
  }
  ~CarFixture() { Constants::resetForTests(); }

  // Switches the bus on and runs its first frame (and first physics step).
  void start() {
    bus->setActive(true);
    step();
  }
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) engine.runFrame(0.02);
  }
  // The next step reads this speed (km/h): the floating bus moves along +z at it.
  void stepAt(float kmh) {
    body->setVelocity({0, 0, kmh / 3.6f});
    step();
    EXPECT_NEAR(car->Speed, kmh, 1e-3f);
  }
  // Spins a front wheel in the air (the drive model never powers it) so that its rpm has this sign.
  void spinFrontLeft(int direction) {
    fl->brakeTorque = 0;
    fl->motorTorque = 400.0f * static_cast<float>(direction);
    step(5);
    fl->motorTorque = 0;
  }
  int errors() { return engine.log().count(bl::LogLevel::Error); }
  bool loggedError(const std::string& part) {
    for (const auto& e : engine.log().entries()) {
      if (e.level == bl::LogLevel::Error && e.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

 private:
  bl::Object* child(const std::string& name, bl::Object* parent, bool active) {
    return engine.createObject(name, &(parent ? parent : bus)->transform(), active);
  }
  bl::WheelCollider* wheel(const std::string& name, bl::Vec3 at) {
    bl::Object* o = child(name, nullptr, true);
    o->transform().setLocalPosition(at);
    auto* w = o->addComponent<bl::WheelCollider>();
    w->radius = 0.5f;
    return w;
  }
  bl::AudioSource* sound(bl::Object* o, const std::string& clip, bool loop, bool playOnAwake) {
    auto* s = o->addComponent<bl::AudioSource>();
    s->clip = engine.assets().get<bl::AudioClip>(clip);
    s->loop = loop;
    s->playOnAwake = playOnAwake;
    return s;
  }
};

}  // namespace busline::test
