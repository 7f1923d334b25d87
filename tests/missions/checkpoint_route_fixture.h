#pragma once
// A level with a route of real checkpoint gates in a row along +z, 30 m
// apart, the end spot under "Parking Point", and a bus whose body carries the
// checkpoint sensor. The bus is kinematic and is moved by hand.
#include <algorithm>
#include <string>
#include <vector>

#include "content/levels/checkpoint_gate.h"
#include "level/level_fixture.h"
#include "missions/car_body_collision_script.h"
#include "missions/check_points_script.h"
#include "platform/anim/anim_module.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"

namespace busline::test {

// Counts the end-of-route message on the spot.
class EndSpotProbe : public bl::Component {
 public:
  int enabled = 0;
  void EnableParkingSpot() { ++enabled; }
  static void describe(bl::TypeBuilder<EndSpotProbe>& t) {
    t.message("EnableParkingSpot", &EndSpotProbe::EnableParkingSpot);
  }
};

inline constexpr float kGateGap = 30;  // m

struct RouteScene {
  LevelFixture& f;
  CheckpointLooks looks;
  bl::Object* route = nullptr;
  CheckPointsScript* script = nullptr;
  EndSpotProbe* spot = nullptr;
  bl::Object* bus = nullptr;
  std::vector<bl::Ref<bl::Object>> gates;

  RouteScene(LevelFixture& fixture, int gateCount) : f(fixture), looks(looksWithAnimator(fixture.engine)) {
    f.engine.types().add<EndSpotProbe>("EndSpotProbe");
    bl::Object* level = f.engine.createObject("Level1", nullptr, false);
    route = f.engine.createObject("Route", &level->transform());
    script = route->addComponent<CheckPointsScript>();
    script->green = looks.green;
    script->orange = looks.orange;
    script->lightOrange = looks.lightOrange;
    for (int k = 0; k < gateCount; ++k) {
      gates.emplace_back(makeCheckpointGate(f.engine, looks, "CheckPoint" + std::to_string(k + 1), *route,
                                            {0, 0, kGateGap * static_cast<float>(k + 1)}, 0));
    }
    bl::Object* point = f.engine.createObject("Parking Point", &level->transform());
    spot = f.engine.createObject("Parking Town", &point->transform())->addComponent<EndSpotProbe>();
    bus = f.makeBus({0, 1, -10});
    bl::Object* body = f.engine.createObject("Busbody", &bus->transform());
    body->transform().setLocalPosition({0, 0.8f, 0});
    body->addComponent<bl::BoxCollider>()->setSize({2.5f, 2.8f, 12});
    addCarBodyCollision(*body);
    level->setActive(true);
  }

  // The gates' "canAnimate" needs the animators, which the level fixture leaves out.
  static CheckpointLooks looksWithAnimator(bl::Engine& engine) {
    bl::registerAnimModule(engine);
    return checkpointLooks(engine);
  }

  bl::Object* gate(int index) const { return gates[static_cast<size_t>(index)].get(); }
  bool live(int index) const { return static_cast<bool>(gates[static_cast<size_t>(index)]); }
  bool hittable(int index) const { return gate(index)->getComponent<bl::BoxCollider>()->enabled(); }
  // The gate's look; its stripe scrolls on its own copy of it.
  bl::Color look(int index) const {
    return gate(index)->getComponent<bl::MeshRenderer>()->sharedMaterial()->color;
  }
  // Drives the bus to z in small steps, so that physics sees it pass.
  void driveTo(float z, double frame = kLevelFrame) {
    bl::Vec3 at = bus->transform().position();
    while (at.z < z) {
      at.z = std::min(z, at.z + 0.5f);
      bus->transform().setPosition(at);
      f.engine.runFrame(frame);
    }
  }
};

}  // namespace busline::test
