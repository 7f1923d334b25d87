#pragma once
// A small traffic fixture on the level test engine: flat ground, a straight
// street of AI nodes with a fork, the generated car templates, the bus as a
// kinematic box, and helpers to place cars and read the log.
#include <string>
#include <vector>

#include "content/cars/car_templates.h"
#include "level/level_fixture.h"
#include "platform/physics/box_collider.h"
#include "traffic/ai/es_vehicle_ai.h"
#include "traffic/network/es_node_manager.h"
#include "traffic/traffic_names.h"

namespace busline::test {

struct TrafficFixture : LevelFixture {
  TrafficFixture() {
    bl::Object* ground = engine.createObject("Ground");
    ground->setTag("City");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<bl::BoxCollider>()->setSize({800, 1, 800});
  }

  // A node of the AI network at `at`, under `parent`.
  bl::Object* aiNode(const std::string& name, bl::Vec3 at, bl::Object* parent = nullptr) {
    bl::Object* o = engine.createObject(name, parent ? &parent->transform() : nullptr);
    o->setTag("Nodes");
    o->transform().setPosition(at);
    o->addComponent<ESNodeManager>();
    return o;
  }

  // `count` nodes along +z from `start`, `spacing` apart, each linked to the next.
  std::vector<bl::Object*> street(bl::Vec3 start, int count, float spacing = 25,
                                  const std::string& prefix = "S") {
    std::vector<bl::Object*> nodes;
    for (int i = 0; i < count; ++i) {
      nodes.push_back(
          aiNode(prefix + std::to_string(i), start + bl::Vec3{0, 0, spacing * static_cast<float>(i)}));
      if (i > 0) nodes[i - 1]->getComponent<ESNodeManager>()->NextNode = nodes[i];
    }
    return nodes;
  }

  bl::Object* pool() {
    bl::Object* p = engine.find(kAiPoolName);
    return p ? p : engine.createObject(kAiPoolName);
  }

  // An AI sedan standing at `at` facing +z, driving to `target`.
  ESVehicleAI* aiCar(bl::Vec3 at, bl::Object& target, const std::string& model = "Sedan") {
    bl::Object* car = engine.instantiate("Prefabs/Traffic/AI/" + model, &pool()->transform());
    EXPECT_NE(car, nullptr);
    car->transform().setPose(at, bl::Quat::identity());
    auto* ai = car->getComponent<ESVehicleAI>();
    ai->resetForPlacement(target);
    return ai;
  }

  static float speedOf(const ESVehicleAI& car) { return bl::length(car.CarRb->velocity()); }

  bool loggedWarning(const std::string& part) {
    for (const auto& e : engine.log().entries()) {
      if (e.level == bl::LogLevel::Warning && e.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace busline::test
