// Level 1 from the command line, driven through the player's controls by the autopilot: OK,
// the accelerator pedal, the steering. The first gate is passed by the bus body in the real
// physics, the route moves on, and the stopwatch started by the pedal counts.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using json = nlohmann::json;

constexpr const char* kCheckpointRoute = "Levels/Level1/Route";
TEST(CheckpointDrive, ThePedalStartsTheStopwatchAndTheBusBodyTakesTheFirstGate) {
  // The autopilot taps OK and presses the same accelerator pedal a player does.
  std::string script;
  for (double t : {0.5, 40.0, 70.0}) {
    script += e2e::sample(t, kCheckpointRoute, "CheckPointsScript", "remaining");
    script += e2e::sample(t, "Canvas/HUD/Timer", "Text", "text");
    script += e2e::sample(t, "Time", "TimeScript", "gameTime");
  }
  script += e2e::sample(0.5, std::string(kCheckpointRoute) + "/CheckPoint2", "BoxCollider", "enabled");
  script += e2e::quit(70.1);
  const std::string file = e2e::tempPath("checkpoint-drive.jsonl");
  e2e::writeFile(file, script);
  const auto r = e2e::runBusline({"--headless", "--scene", "Level", "--level", "1", "--autopilot", "--script",
                                  file, "--data-dir", e2e::tempPath("checkpoint-drive-data"), "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json report = e2e::parseReport(r);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);

  const std::string second = std::string(kCheckpointRoute) + "/CheckPoint2";
  const int gates = e2e::sampleAt(report, kCheckpointRoute, "remaining", 0.5).get<int>();
  EXPECT_GE(gates, 10);
  EXPECT_EQ(e2e::sampleAt(report, second, "enabled", 0.5), false) << "only the first gate is open";
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD/Timer", "text", 0.5), "00:00");
  EXPECT_LT(e2e::sampleAt(report, kCheckpointRoute, "remaining", 70).get<int>(), gates)
      << "the first gate was driven through";
  const double started = e2e::sampleAt(report, "Time", "gameTime", 40).get<double>();
  EXPECT_GT(started, 20) << "the stopwatch runs from the first press, after the objective";
  EXPECT_NEAR(e2e::sampleAt(report, "Time", "gameTime", 70).get<double>(), started + 30, 0.05);
  EXPECT_NE(e2e::sampleAt(report, "Canvas/HUD/Timer", "text", 70), "00:00");
}

}  // namespace
}  // namespace busline
