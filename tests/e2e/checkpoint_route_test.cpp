// Level 1 in the real Level scene, run in this process: after OK and the first accelerator press
// the bus is carried through its route's gates one by one (kinematic, a little each frame, as
// the autopilot's drive would pass them), and the route advances gate by gate to the end spot
// while the stopwatch counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game_setup.h"
#include "missions/check_points_script.h"
#include "missions/objective_dialog_script.h"
#include "missions/time_script.h"
#include "platform/app/app.h"
#include "platform/app/command_line.h"
#include "platform/app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/math/quat.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text.h"
#include "state/constants.h"
#include "vehicle/input/input_manager.h"

namespace busline {
namespace {

constexpr double kCheckpointFrame = 1.0 / 60;  // s

struct CheckpointLevel {
  bl::Engine engine;

  explicit CheckpointLevel(int level) {
    Constants::resetForTests();
    bl::CommandLine options;
    options.headless = true;
    options.scene = "Level";
    options.level = level;
    options.dataDir = (std::filesystem::temp_directory_path() / "busline-checkpoint-route").string();
    std::filesystem::remove_all(options.dataDir);
    const bl::AppHooks hooks = gameHooks();
    bl::setUpEngine(engine, options, hooks, bl::RunMode{});
    engine.log().setPrintLevel(bl::LogLevel::Error);
    EXPECT_EQ(hooks.applyOptions(engine, options), "");
    EXPECT_TRUE(engine.scenes().loadSceneNow("Level"));
  }
  ~CheckpointLevel() { Constants::resetForTests(); }

  void run(double seconds) {
    for (double t = 0; t < seconds; t += kCheckpointFrame) engine.runFrame(kCheckpointFrame);
  }
  template <class T>
  T* at(const std::string& path) {
    bl::Object* o = engine.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->getComponent<T>() : nullptr;
  }
};

// Carries the bus from 10 m before the gate to 10 m past it along the gate's way. The gate's pose
// is read first: the gate is gone once the bus has entered it.
void checkpointCarryThrough(CheckpointLevel& level, bl::Object& bus, const bl::Transform& gate) {
  const bl::Vec3 at = gate.position(), way = gate.forward();
  const bl::Quat facing = gate.rotation();
  for (float s = -10; s <= 10; s += 0.5f) {
    bus.transform().setPose(at + way * s + bl::Vec3{0, 0.2f, 0}, facing);
    level.engine.runFrame(kCheckpointFrame);
  }
}

TEST(CheckpointRoute, LevelOneIsDrivenGateByGateToItsEndSpotWhileTheStopwatchCounts) {
  CheckpointLevel level(1);
  level.run(8);
  auto* dialog = level.at<ObjectiveDialogScript>("Canvas/ObjectiveDialog");
  ASSERT_NE(dialog, nullptr);
  dialog->OkClicked();
  auto* timer = level.at<TimeScript>("Time");
  auto* timerText = level.at<bl::Text>("Canvas/HUD/Timer");
  ASSERT_TRUE(timer && timerText);
  level.run(1);
  EXPECT_FALSE(timer->started()) << "no accelerator press yet";
  EXPECT_EQ(timerText->text(), "00:00");
  level.at<InputManager>("InputManager")->AcceleratorDown(nullptr);

  auto* route = level.at<CheckPointsScript>("Levels/Level1/Route");
  ASSERT_NE(route, nullptr);
  bl::Object* bus = level.engine.findWithTag("Car");
  ASSERT_NE(bus, nullptr);
  bus->getComponent<bl::RigidBody>()->setKinematic(true);
  const int gates = static_cast<int>(route->remainingCheckpoints().size());
  EXPECT_GE(gates, 10) << "Bus Terminal to Hotel to Town is a long drive";
  std::string lastText = timerText->text();
  for (int k = 1; k <= gates; ++k) {
    SCOPED_TRACE(k);
    bl::Object* gate = level.engine.find("Levels/Level1/Route/CheckPoint" + std::to_string(k));
    ASSERT_NE(gate, nullptr) << "the current gate is the next by name and is switched on";
    EXPECT_EQ(route->remainingCheckpoints().front(), gate);
    ASSERT_TRUE(gate->getComponent<bl::BoxCollider>()->enabled());
    checkpointCarryThrough(level, *bus, gate->transform());
    level.run(0.1);
    const int remaining = static_cast<int>(route->remainingCheckpoints().size());
    std::printf("gate %2d passed at %s: %2d to go\n", k, timerText->text().c_str(), remaining);
    EXPECT_EQ(remaining, gates - k);
    EXPECT_EQ(level.engine.find("Levels/Level1/Route/CheckPoint" + std::to_string(k)), nullptr);
  }
  level.run(0.2);
  EXPECT_TRUE(route->routeEnded());
  EXPECT_GT(timer->gameTime, 5.0f);
  EXPECT_NE(timerText->text(), lastText) << "the stopwatch text moved on";
  EXPECT_FALSE(Constants::isLevelFail);
  EXPECT_EQ(level.engine.log().count(bl::LogLevel::Error), 0);
}

}  // namespace
}  // namespace busline
