#pragma once
// A small level to drive: flat ground, a few streets made into a lane
// network (the city's own), the game's bus taken by the driver input, a level
// "Levels/Level1" with gates and spots, and an autopilot. Each test lays out
// its own streets, start, gates and bay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "autopilot/autopilot.h"
#include "content/city/city_info.h"
#include "content/city/city_model.h"
#include "game/game_setup.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/input/input_module.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/storage/store_system.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/ui_module.h"
#include "state/constants.h"
#include "state/state_test_support.h"
#include "vehicle/input/input_manager.h"

namespace busline::test {

inline constexpr double kAutopilotFrame = 1.0 / 60;  // s, as the headless runner steps

struct AutopilotFixture {
  ScratchFolder folder;
  bl::Engine engine;
  std::shared_ptr<CityModel> city = std::make_shared<CityModel>();
  bl::Object* level = nullptr;
  bl::Object* route = nullptr;
  bl::Object* spots = nullptr;
  bl::Object* bus = nullptr;
  InputManager* hub = nullptr;
  Autopilot* autopilot = nullptr;

  AutopilotFixture() {
    Constants::resetForTests();
    engine.log().setPrintLevel(bl::LogLevel::Error);
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    engine.addSystem<bl::StoreSystem>(engine, folder.path() / "progress.json");
    bl::registerInputModule(engine);
    bl::registerTweenModule(engine);
    bl::AudioSettings silent;
    silent.output = bl::AudioSettings::Output::Silent;
    bl::registerAudioModule(engine, silent);
    bl::registerPhysicsModule(engine);
    bl::registerRenderModule(engine, {});
    bl::registerUiModule(engine);
    registerGame(engine);
    bl::Object* ground = engine.createObject("Ground", nullptr, false);
    ground->transform().setPosition({0, -1, 0});
    ground->addComponent<bl::BoxCollider>()->setSize({1200, 2, 1200});
    ground->setActive(true);
    bl::Object* levels = engine.createObject("Levels");
    level = engine.createObject("Level1", &levels->transform());
    route = engine.createObject("Route", &level->transform());
    spots = engine.createObject("Spots", &level->transform());
  }
  ~AutopilotFixture() { Constants::resetForTests(); }
  AutopilotFixture(const AutopilotFixture&) = delete;
  AutopilotFixture& operator=(const AutopilotFixture&) = delete;

  // Streets of plan-view points (x, z), each a chain of nodes; a point shared by two
  // streets is one junction.
  void streets(const std::vector<std::vector<bl::Vec2>>& chains) {
    StreetGraph& graph = city->layout.graph;
    std::vector<bl::Vec2> known;
    auto node = [&](bl::Vec2 p) {
      for (size_t i = 0; i < known.size(); ++i) {
        if (bl::distance(known[i], p) < 0.01f) return static_cast<int>(i);
      }
      known.push_back(p);
      return graph.addNode(p);
    };
    for (const auto& chain : chains) {
      std::vector<int> nodes;
      for (bl::Vec2 p : chain) nodes.push_back(node(p));
      graph.addStreet("Street " + std::to_string(graph.streets().size()), RoadKind::Street, nodes);
    }
    city->lanes = LaneNetwork::build(graph);
  }

  // The lane nearest to `at` running the way of `heading`: its centre point beside `at`.
  bl::Vec2 onLane(bl::Vec2 at, float heading) const {
    for (const LaneSegment& s : city->lanes.segments()) {
      if (bl::dot(s.direction, headingVector(heading)) < 0.99f) continue;
      const float along = bl::dot(at - s.start, s.direction);
      const bl::Vec2 p = s.start + s.direction * along;
      if (along >= 0 && along <= s.length() && bl::distance(p, at) < 4) return p;
    }
    ADD_FAILURE() << "no lane at (" << at.x << ", " << at.y << ") heading " << heading;
    return at;
  }

  void gate(bl::Vec2 at, float heading) {
    bl::Object* g = engine.createObject("Gate" + std::to_string(route->transform().childCount() + 1),
                                        &route->transform());
    g->transform().setPosition(bl::fromXZ(at));
    g->transform().setEulerAngles({0, heading, 0});
  }

  // A bay of a bus's size `offLane` metres right of the kerb lane at `besideLane` (the lane's
  // point), with a parking spot on its middle.
  OrientedRect bay(bl::Vec2 besideLane, float heading, float offLane = 3.8f) {
    Destination d;
    d.name = "Town";
    d.bay.area = {besideLane + rightOf(headingVector(heading)) * offLane, {1.8f, 8}, heading};
    for (size_t i = 0; i < city->lanes.segments().size(); ++i) {
      const LaneSegment& s = city->lanes.segment(static_cast<int>(i));
      const float along = bl::dot(besideLane - s.start, s.direction);
      const bool beside = bl::distance(s.start + s.direction * along, besideLane) < 0.5f;
      if (beside && bl::dot(s.direction, headingVector(heading)) > 0.99f)
        d.bay.accessLane = static_cast<int>(i);
    }
    d.bay.accessPoint = besideLane;
    city->destinations.push_back(d);
    bl::Object* spot = engine.createObject("parking Town", &spots->transform());
    spot->transform().setPosition(bl::fromXZ(d.bay.area.center));
    spot->transform().setEulerAngles({0, heading, 0});
    return d.bay.area;
  }

  // The root "City" with the model as the city generator leaves it.
  void addCity() { engine.createObject("City")->addComponent<CityInfo>()->model = city; }

  // The city, the bus standing at `at` facing `heading`, driving released as the objective
  // dialog's OK releases it, and the autopilot.
  void start(bl::Vec2 at, float heading) {
    addCity();
    bl::Object* buses = engine.createObject("Buses");
    bus = engine.instantiate("Prefabs/Buses/Bus1", &buses->transform());
    ASSERT_NE(bus, nullptr);
    bus->setActive(false);
    bus->transform().setPosition(bl::fromXZ(at, 0.3f));
    bus->transform().setEulerAngles({0, heading, 0});
    bl::Object* hubObject = engine.createObject("InputManager", nullptr, false);
    hub = hubObject->addComponent<InputManager>();
    hub->buses = buses;
    hubObject->setActive(true);
    ASSERT_NE(hub->car(), nullptr);
    frames(2);
    hub->car()->EnableSounds();
    autopilot = engine.createObject("Autopilot")->addComponent<Autopilot>();
  }

  // Frames until the autopilot parks or gives up, at most `seconds` of game time.
  void driveFor(double seconds) {
    for (double t = 0; t < seconds && !autopilot->parked() && autopilot->state() != Autopilot::State::Off;
         t += kAutopilotFrame) {
      engine.runFrame(kAutopilotFrame);
    }
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(kAutopilotFrame);
  }
  bl::Vec2 busAt() const { return bl::xz(bus->transform().position()); }
  float busHeading() const { return bus->transform().eulerAngles().y; }
  std::string errors() {
    std::string out;
    for (const auto& e : engine.log().entries()) {
      if (e.level == bl::LogLevel::Error) out += e.text + "\n";
    }
    return out;
  }
};

}  // namespace busline::test
