// Level 1 from the command line, driven as a player would: OK, the accelerator pedal, a left
// turn on the keyboard at the first junction. The first gate is passed by the bus body in the
// real physics, the route moves on to the second, and the stopwatch started by the pedal counts.
// The drive is fixed key timing: if the bus or the city change so much that it misses the
// first gate, the timing needs redoing, not the route.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using json = nlohmann::json;

constexpr const char* kCheckpointRoute = "Levels/Level1/Route";
constexpr const char* kCheckpointPedal = "@/InputManager/Controls/Layout1/Accelerator";

std::string checkpointPedal(double t, bool down) {
  return e2e::line(t, std::string("\"do\": \"message\", \"path\": \"InputManager\", \"method\": \"") +
                          (down ? "AcceleratorDown" : "AcceleratorUp") + "\", \"arg\": \"" +
                          kCheckpointPedal + "\"");
}

const json& checkpointSample(const json& report, const std::string& path, const std::string& field,
                             double t) {
  for (const json& s : report["samples"]) {
    if (s["path"] == path && s["field"] == field && std::abs(s["t"].get<double>() - t) < 1e-6)
      return s["value"];
  }
  static const json missing;
  ADD_FAILURE() << "no sample of " << path << " " << field << " at " << t;
  return missing;
}

TEST(CheckpointDrive, ThePedalStartsTheStopwatchAndTheBusBodyTakesTheFirstGate) {
  std::string script = e2e::click(7.6, "Canvas/ObjectiveDialog/Dialog/OK");
  script += e2e::sample(7.9, "Canvas/HUD/Timer", "Text", "text");
  script += checkpointPedal(8, true) + checkpointPedal(12, false);
  script += e2e::key(16.5, "left", "down") + e2e::key(19.5, "left", "up") + checkpointPedal(19, true);
  for (double t : {16.5, 24.5}) {
    script += e2e::sample(t, kCheckpointRoute, "CheckPointsScript", "remaining");
    script += e2e::sample(t, std::string(kCheckpointRoute) + "/CheckPoint2", "BoxCollider", "enabled");
    script += e2e::sample(t, "Canvas/HUD/Timer", "Text", "text");
  }
  script += e2e::sample(24.5, "Time", "TimeScript", "gameTime");
  script += e2e::quit(24.6);
  const std::string file = e2e::tempPath("checkpoint-drive.jsonl");
  e2e::writeFile(file, script);
  const auto r = e2e::runBusline({"--headless", "--scene", "Level", "--level", "1", "--script", file,
                                  "--data-dir", e2e::tempPath("checkpoint-drive-data"), "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json report = e2e::parseReport(r);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);

  const int gates = checkpointSample(report, kCheckpointRoute, "remaining", 16.5).get<int>();
  EXPECT_GE(gates, 10);
  EXPECT_EQ(checkpointSample(report, kCheckpointRoute, "remaining", 24.5), gates - 1)
      << "the first gate was driven through";
  EXPECT_EQ(checkpointSample(report, std::string(kCheckpointRoute) + "/CheckPoint2", "enabled", 16.5), false);
  EXPECT_EQ(checkpointSample(report, std::string(kCheckpointRoute) + "/CheckPoint2", "enabled", 24.5), true);
  EXPECT_EQ(checkpointSample(report, "Canvas/HUD/Timer", "text", 7.9), "00:00");
  EXPECT_EQ(checkpointSample(report, "Canvas/HUD/Timer", "text", 16.5), "00:08");
  EXPECT_EQ(checkpointSample(report, "Canvas/HUD/Timer", "text", 24.5), "00:16");
  EXPECT_NEAR(checkpointSample(report, "Time", "gameTime", 24.5).get<double>(), 16.5, 0.05);
}

}  // namespace
}  // namespace busline
