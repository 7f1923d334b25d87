#pragma once
// A bay's surroundings on the level fixture: a bus tagged "Car" (a rigid body
// under a "Buses" holder, as in the level scene) on four wheel colliders, a
// traffic car with wheels of its own, and the shared heads-up signs. Tests hand
// the wheels to the bay's trigger hooks themselves, one by one.
#include <array>
#include <string>

#include "level/level_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/image.h"

namespace busline::test {

struct BayBus {
  bl::Object* root = nullptr;
  std::array<bl::Collider*, 4> wheels{};
};

inline BayBus makeWheeledCar(LevelFixture& f, const std::string& name, const std::string& tag, float yaw,
                             bl::Vec3 at = {0, 1, 0}) {
  bl::Object* holder = f.engine.find("Buses");
  if (!holder) holder = f.engine.createObject("Buses");
  BayBus car;
  car.root = f.engine.createObject(name, &holder->transform());
  car.root->setTag(tag);
  car.root->transform().setPosition(at);
  car.root->transform().setEulerAngles({0, yaw, 0});
  auto* body = car.root->addComponent<bl::RigidBody>();
  body->setMass(10000);
  body->setUseGravity(false);
  f.engine.createObject("Sounds", &car.root->transform());
  const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
  for (int i = 0; i < 4; ++i) {
    bl::Object* w = f.engine.createObject(names[i], &car.root->transform());
    w->transform().setLocalPosition({i % 2 ? 1.0f : -1.0f, -0.5f, i < 2 ? 3.0f : -3.0f});
    car.wheels[i] = w->addComponent<bl::SphereCollider>();
  }
  f.engine.runFrame(kLevelFrame);  // the colliders join their body
  return car;
}

inline BayBus makeBayBus(LevelFixture& f, float yaw, bl::Vec3 at = {0, 1, 0}) {
  return makeWheeledCar(f, "Bus", "Car", yaw, at);
}

struct BaySignObjects {
  bl::Image* filler = nullptr;
  bl::Object* fillerBg = nullptr;
  bl::Object* caution = nullptr;
  bl::Object* turnAround = nullptr;
};

// "HUD" with the signs the parking bay finds by name.
inline BaySignObjects makeBaySigns(LevelFixture& f) {
  BaySignObjects s;
  bl::Object* hud = f.engine.createObject("HUD");
  s.fillerBg = f.engine.createObject("ParkingFillerBg", &hud->transform());
  bl::Object* filler = f.engine.createObject("ParkingFiller", &s.fillerBg->transform());
  s.filler = filler->addComponent<bl::Image>();
  s.filler->setFillAmount(0);
  s.caution = f.engine.createObject("CautionTextImage", &hud->transform());
  s.turnAround = f.engine.createObject("TurnAroundTextImage", &hud->transform());
  return s;
}

}  // namespace busline::test
