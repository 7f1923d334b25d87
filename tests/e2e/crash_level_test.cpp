// Failing the real Level scene from the command line: the bus driven into the
// river, into a cow, against the building ahead of its start, and shot to
// pieces; then the ways on from there (the rewind with its grace, the retry).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using json = nlohmann::json;

const char* const kCrashOk = "Canvas/ObjectiveDialog/Dialog/OK";

json crashRun(const std::string& name, const std::string& script) {
  return e2e::runLevelScript("crash-" + name, 1, script);
}

// Hands the bus over, puts it at `at` facing `heading` (or leaves it at the start) and drives ahead.
std::string crashDriveFrom(const std::string& at, int heading) {
  std::string s = e2e::click(7.6, kCrashOk);
  if (!at.empty()) {
    s += e2e::line(7.7, "\"do\": \"message\", \"path\": \"City\", \"method\": \"PlaceCar\", \"arg\": " + at);
    s += e2e::line(7.7, "\"do\": \"message\", \"path\": \"City\", \"method\": \"FaceCar\", \"arg\": " +
                            std::to_string(heading));
  }
  return s + e2e::key(8.5, "up", "down");
}

bool crashLogged(const json& report, const std::string& event) {
  const json& events = report["analyticsEvents"];
  return std::find(events.begin(), events.end(), event) != events.end();
}

TEST(CrashLevel, EachWayOfCrashingEndsWithItsReasonAndItsScreen) {
  struct Case {
    const char* name;
    std::string at;  // where the bus is put; empty: its start
    int heading;
    const char* reason;  // "" when the level goes on
    bool hitCamera;      // the crash is replayed from beside the hit point
    bool rewindOffer;
  };
  const Case cases[] = {
      // The river's bank 20 m north of its water; driving south falls in.
      {"water", "[75, 0, -355]", 180, "Bus crashed", false, true},
      {"cow", "[1625.5, 0, 160]", 0, "You killed an Animal", true, false},
      // Level 1 starts facing a wall of the bus terminal: bumping a building upright is no crash.
      {"building", "", 0, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = crashDriveFrom(c.at, c.heading);
    script += e2e::sample(13, "CrashCameras/CarHitCamera", "Object", "activeSelf");
    script += e2e::sample(16, "Canvas/WatchVideo", "Object", "activeSelf");
    script += e2e::sample(16, "Canvas/LevelFailed", "Object", "activeSelf");
    script += e2e::sample(16, "Canvas/HUD", "Object", "activeSelf");
    script += e2e::sample(17.5, "Canvas/LevelFailed/Dialog/Reason", "Text", "text");
    script += e2e::quit(17.6);
    const json report = crashRun(c.name, script);
    const bool fails = *c.reason != 0;
    EXPECT_EQ(report["state"]["isLevelFail"], fails);
    EXPECT_EQ(report["state"]["levelFailedText"], c.reason);
    EXPECT_EQ(e2e::sampleAt(report, "CrashCameras/CarHitCamera", "activeSelf", 13), c.hitCamera);
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/WatchVideo", "activeSelf", 16), c.rewindOffer);
    const bool failedScreen = fails && !c.rewindOffer;
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed", "activeSelf", 16), failedScreen);
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD", "activeSelf", 16), !fails);
    EXPECT_EQ(crashLogged(report, "Level_1_Failed"), failedScreen);
    if (failedScreen) {
      EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed/Dialog/Reason", "text", 17.5), c.reason);
    }
  }
}

TEST(CrashLevel, ARewindAfterDrowningResumesWithFiveSecondsOfGrace) {
  std::string script = crashDriveFrom("[75, 0, -355]", 180) + e2e::key(12.5, "up", "up");
  script += e2e::click(16, "Canvas/WatchVideo/Dialog/Yes");
  script += e2e::sample(28, "Canvas/Rewind", "Object", "activeInHierarchy");
  // The slider dragged to its far end, the oldest pose: back on the bank, clear of the water.
  const float sliderY = 260.0f * 2 / 3;
  script += e2e::pointer(28.1, "down", 640, sliderY) + e2e::pointer(28.2, "drag", 800, sliderY) +
            e2e::pointer(28.3, "drag", 1030, sliderY) + e2e::pointer(28.4, "up", 1030, sliderY);
  script += e2e::click(28.5, "Canvas/Rewind/Continue");
  script += e2e::sample(29, "Canvas/CarRecoverTimer", "Object", "activeSelf");
  script += e2e::sample(29, "Canvas/HUD", "Object", "activeSelf");
  script += e2e::sample(29, "CrashCameras/CarHitCamera", "Object", "activeSelf");
  script += e2e::sample(34, "Canvas/CarRecoverTimer", "Object", "activeSelf");
  script += e2e::quit(34.1);
  const json report = crashRun("rewind", script);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/Rewind", "activeInHierarchy", 28), true) << "the video paid";
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/CarRecoverTimer", "activeSelf", 29), true)
      << "grace after the rewind";
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD", "activeSelf", 29), true);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/CarRecoverTimer", "activeSelf", 34), false) << "5 s later";
  EXPECT_EQ(report["state"]["isNeutral"], false);
  EXPECT_EQ(report["state"]["isLevelFail"], false);
}

TEST(CrashLevel, TheTwoHundredAndFirstHitBlastsTheBusAndRetryStartsTheLevelClean) {
  std::string script = e2e::click(7.6, kCrashOk);
  script += e2e::line(7.7, "\"do\": \"activate\", \"path\": \"Canvas/VehicleHealth\", \"active\": true");
  for (int i = 0; i < 200; ++i) script += e2e::message(8, "Canvas/VehicleHealth", "DecreaseHealth");
  script += e2e::sample(8.5, "Canvas/VehicleHealth/Panel/Fill", "Image", "fillAmount");
  script += e2e::sample(8.5, "Bus1", "Object", "tag");
  script += e2e::message(9, "Canvas/VehicleHealth", "DecreaseHealth");
  script += e2e::sample(9.1, "Bus1", "Object", "tag");
  script += e2e::sample(13.35, "Canvas/LevelFailed", "Object", "activeSelf");
  script += e2e::sample(13.6, "Canvas/LevelFailed", "Object", "activeSelf");
  script += e2e::sample(15, "Canvas/LevelFailed/Dialog/Reason", "Text", "text");
  script += e2e::sample(15, "Canvas/LevelFailed/Dialog/LevelText", "Text", "text");
  script += e2e::click(16, "Canvas/LevelFailed/Dialog/Menu/Retry");
  // Retry goes through the 4 s loading screen.
  script += e2e::sample(21.5, "Canvas/LevelFailed", "Object", "activeSelf");
  script += e2e::sample(21.5, "Canvas/VehicleHealth", "Object", "activeSelf");
  script += e2e::quit(21.6);
  const json report = crashRun("blast", script);
  EXPECT_GT(e2e::sampleAt(report, "Canvas/VehicleHealth/Panel/Fill", "fillAmount", 8.5).get<double>(), 0);
  EXPECT_EQ(e2e::sampleAt(report, "Bus1", "tag", 8.5), "Car") << "alive after 200 hits";
  EXPECT_EQ(e2e::sampleAt(report, "Bus1", "tag", 9.1), "Untagged") << "the 201st starts the blast";
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed", "activeSelf", 13.35), false);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed", "activeSelf", 13.6), true) << "4.45 s after the hit";
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed/Dialog/Reason", "text", 15),
            "Gangsters destoyed the Bus");
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed/Dialog/LevelText", "text", 15), "Level 1");
  EXPECT_TRUE(crashLogged(report, "Level_1_Failed"));
  EXPECT_TRUE(crashLogged(report, "1_Retry"));
  // The level again, from its start, with every flag of the failed attempt cleared.
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed", "activeSelf", 21.5), false);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/VehicleHealth", "activeSelf", 21.5), false);
  for (const char* flag : {"isLevelFail", "isLevelComplete", "isGameOver", "ignoreCollision", "isNeutral"})
    EXPECT_EQ(report["state"][flag], false) << flag;
  EXPECT_EQ(report["scene"], "Level");
}

}  // namespace
}  // namespace busline
