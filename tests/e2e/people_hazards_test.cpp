// The people and animals of the hazard levels in the real Level scene: each is
// there when its level starts (the walkers on their way over the road while
// the bus is far), and the bus put down beside one and driven into it fails
// the level with that hazard's own reason, straight to the level-failed screen
// (no rewind offer). Driven down the road over a crossing, the bus passes the
// civilians waiting at the kerb.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using json = nlohmann::json;

// Hands the bus over (skipping a level's opening flight), puts it at `at` facing `heading` and drives ahead.
std::string peopleHazardDriveFrom(bool cutScene, const std::string& at, double heading) {
  std::string s;
  if (cutScene) s += e2e::click(3.0, "Cut Scene/Canvas/Skip");
  s += e2e::message(cutScene ? 4.0 : 7.6, "Canvas/ObjectiveDialog", "OkClicked");
  s += e2e::line(7.7, "\"do\": \"message\", \"path\": \"City\", \"method\": \"PlaceCar\", \"arg\": " + at);
  s += e2e::line(7.7, "\"do\": \"message\", \"path\": \"City\", \"method\": \"FaceCar\", \"arg\": " +
                          std::to_string(heading));
  return s + e2e::key(10, "up", "down");
}

// Five level runs: long under the sanitizers, so the release run alone keeps them.
TEST(SlowPeopleHazards, RunningOverEachHazardFailsItsLevelWithItsOwnReason) {
  const struct {
    const char* name;
    int level;
    bool cutScene;
    const char* present;  // one of the hazard's people or animals
    bool walks;           // it is on its way while the bus is still far
    const char* at;       // where the bus is put: beside one, on its line
    double heading;
    std::string reason;  // empty: the level goes on
  } cases[] = {
      {"soldier", 12, false, "Levels/Level12/Soldiers/Soldier1", false, "[1065, 0.3, 462]", 0,
       "You killed the Soldier"},
      // Both civilians of the first crossing wait on its east kerb by then.
      {"civilian", 6, false, "Levels/Level6/Civilians/Civilian1", true, "[328.2, 0.3, 57]", 0,
       "You killed the Civilian"},
      {"crossing", 6, false, "Levels/Level6/Civilians/Civilian2", true, "[323.2, 0.3, 50]", 0, ""},
      {"prisoner", 11, true, "Levels/Level11/Spots/pickup Coffee Shop/Passengers/Prisoner1", false,
       "[-627.2, 0.3, 390]", 0, "You ran over the Prisoner"},
      {"animal", 4, true, "Levels/Level4/Animals/Cow 1", true, "[1240.9, 0.3, 483.4]", 190.6,
       "You killed an Animal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = e2e::sample(1, c.present, "Object", "activeInHierarchy");
    script += e2e::sample(1, c.present, "Transform", "position") +
              e2e::sample(5, c.present, "Transform", "position");
    script += peopleHazardDriveFrom(c.cutScene, c.at, c.heading);
    script += e2e::sample(21, "Canvas/WatchVideo", "Object", "activeSelf");
    script += e2e::sample(21, "Canvas/LevelFailed", "Object", "activeSelf");
    script += e2e::sample(22.5, "Canvas/LevelFailed/Dialog/Reason", "Text", "text");
    script += e2e::quit(22.6);
    const json report = e2e::runLevelScript(std::string("people-hazard-") + c.name, c.level, script);
    EXPECT_EQ(e2e::sampleAt(report, c.present, "activeInHierarchy", 1), true);
    const bool moved =
        e2e::sampleAt(report, c.present, "position", 1) != e2e::sampleAt(report, c.present, "position", 5);
    EXPECT_EQ(moved, c.walks);
    EXPECT_EQ(report["state"]["levelFailedText"], c.reason);
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/WatchVideo", "activeSelf", 21), false);
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed", "activeSelf", 21), !c.reason.empty());
    if (!c.reason.empty()) {
      EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed/Dialog/Reason", "text", 22.5), c.reason);
    }
  }
}

// Whole levels: the autopilot drives past the walkers, the soldiers and the prisoners' police cars
// and completes each, no one run over on the way.
TEST(SlowPeopleHazardLevels, TheAutopilotCompletesEachLevelWithItsHazardOnTheWay) {
  const struct {
    int level;
    double seconds;      // the autopilot takes about 405 s, 515 s, 225 s and 545 s
    const char* walker;  // one of the level's walkers, or null
  } cases[] = {{4, 560, "Levels/Level4/Animals/Cow 1"},
               {6, 660, "Levels/Level6/Civilians/Civilian1"},
               {11, 330, nullptr},
               {12, 700, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const std::string name = "people-hazard-level-" + std::to_string(c.level);
    std::string script;
    if (c.walker) script += e2e::sample(c.seconds - 1, c.walker, "RoadWalkerScript", "dead");
    const std::string file = e2e::tempPath(name + ".jsonl");
    e2e::writeFile(file, script);
    auto r = e2e::runBusline({"--headless", "--scene", "Level", "--level", std::to_string(c.level),
                              "--autopilot", "--seconds", std::to_string(c.seconds), "--script", file,
                              "--data-dir", e2e::tempPath(name + "-data"), "--report", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    const json report = e2e::parseReport(r);
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);
    EXPECT_EQ(report["state"]["isLevelComplete"], true);
    EXPECT_EQ(report["state"]["isLevelFail"], false) << report["state"]["levelFailedText"];
    if (c.walker) {
      EXPECT_EQ(e2e::sampleAt(report, c.walker, "dead", c.seconds - 1), false);
    }
  }
}

}  // namespace
}  // namespace busline
