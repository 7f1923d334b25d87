// The level's end in the real Level scene: the bus set down in its bay, the
// filler, the level-complete camera and screen, and what the run saved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using e2e::line;
using e2e::sample;
using json = nlohmann::json;

// The dialog's OK hands the bus over, so a level-end script clicks it before it places the bus.
// Clicked before the text is fully typed, it would come too early, which is why the click times
// below depend on when the level shows its objective.
const char* const kLevelEndOk = "Canvas/ObjectiveDialog/Dialog/OK";
const char* const kLevelEndScreen = "Canvas/LevelComplete";

// Both parts stay readable after the process has ended. `saved` remains null when the run wrote no
// progress file, and a null value answers `contains` with false, which the test of a run that
// saves nothing relies on.
struct LevelEndRun {
  json report;
  json saved;  // the values of the saved progress file after the run
};

// Runs one level from a script in a process of its own and collects what it reported and what it
// saved. The script has to end with a quit line, since no length is passed here. The checks inside
// are EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void, so a failed run still returns whatever could be read.
LevelEndRun levelEndRun(const std::string& name, int level, const std::string& script) {
  const std::string file = e2e::tempPath("level-end-" + name + ".jsonl");
  const std::string data = e2e::tempPath("level-end-data-" + name);
  // Progress left by an earlier test run would shift the expected money, stars and unlocked
  // levels, so each run begins without a data folder.
  std::filesystem::remove_all(data);
  e2e::writeFile(file, script);
  auto r = e2e::runBusline({"--headless", "--scene", "Level", "--level", std::to_string(level), "--script",
                            file, "--data-dir", data, "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  LevelEndRun run;
  run.report = e2e::parseReport(r);
  EXPECT_TRUE(run.report["errors"].empty()) << run.report["errors"].dump(2);
  std::ifstream saved(std::filesystem::path(data) / "progress.json");
  // Parsing with exceptions off yields a discarded value for broken text. Indexing that still
  // throws, so a damaged progress file fails the test instead of passing for an empty one.
  if (saved) run.saved = json::parse(saved, nullptr, false)["values"];
  return run;
}

// OK once the objective is typed, the route's end reached, then the bus set down in the bay.
std::string levelEndParkIn(const std::string& spot, int turnDegrees, double at = 6.6, double okAt = 6) {
  // Both messages go to the bay's group object, while the tests sample the filler and wheel count
  // on its `Spot` child.
  const std::string group = "\"path\": \"" + spot + "\"";
  // The spot is enabled 0.1 s before the bus is put into it, so it is already active when the
  // wheels arrive. With the defaults that gives OK at 6 s, enabling at 6.5 s and the bus in the
  // bay at 6.6 s; a level that starts later passes larger values for both times and keeps the same
  // spacing.
  return e2e::click(okAt, kLevelEndOk) +
         line(at - 0.1, "\"do\": \"message\", " + group + ", \"method\": \"EnableParkingSpot\"") +
         line(at, "\"do\": \"message\", " + group +
                      ", \"method\": \"PlaceBusInBay\", \"arg\": " + std::to_string(turnDegrees));
}

const std::string kLevelEndTownBay = "Levels/Level1/Spots/parking Town";

TEST(LevelEnd, LevelOneParkedInItsBayIsCompletedAndSaved) {
  std::string script = levelEndParkIn(kLevelEndTownBay, 0);
  script += sample(7.5, kLevelEndTownBay + "/Spot", "ParkingSpotColliderScript", "wheelColliderCount");
  script += sample(8.5, kLevelEndTownBay + "/Spot", "ParkingSpotColliderScript", "fillAmount");
  script += sample(8.5, "Canvas/SpotSigns/ParkingFillerBg", "Object", "activeSelf");
  script += sample(12, "LevelCompleteCamera", "Object", "activeSelf");
  script += sample(12, "CameraRig/Main Camera", "Object", "activeSelf");
  script += sample(16, kLevelEndScreen, "Object", "activeSelf");
  script += sample(16, "Canvas/LevelComplete/Dialog/Coins/CoinsText", "Text", "text");
  script += sample(16, "Canvas/LevelComplete/Dialog/LevelText", "Text", "text");
  script += e2e::quit(17);
  const LevelEndRun run = levelEndRun("one", 1, script);
  EXPECT_EQ(e2e::sampleAt(run.report, kLevelEndTownBay + "/Spot", "wheelColliderCount", 7.5), 4);
  const float fill = e2e::sampleAt(run.report, kLevelEndTownBay + "/Spot", "fillAmount", 8.5).get<float>();
  // The sample comes 1.9 s after the bus was set down. The wide limits prove that the filler is
  // part of the way, neither unstarted nor finished, without tying the test to an exact fill
  // speed.
  EXPECT_GT(fill, 0.2f);
  EXPECT_LT(fill, 0.9f);
  EXPECT_EQ(e2e::sampleAt(run.report, "Canvas/SpotSigns/ParkingFillerBg", "activeSelf", 8.5), true);
  EXPECT_EQ(e2e::sampleAt(run.report, "LevelCompleteCamera", "activeSelf", 12), true);
  EXPECT_EQ(e2e::sampleAt(run.report, "CameraRig/Main Camera", "activeSelf", 12), false);
  EXPECT_EQ(e2e::sampleAt(run.report, kLevelEndScreen, "activeSelf", 16), true);
  EXPECT_EQ(e2e::sampleAt(run.report, "Canvas/LevelComplete/Dialog/Coins/CoinsText", "text", 16), "500");
  EXPECT_EQ(e2e::sampleAt(run.report, "Canvas/LevelComplete/Dialog/LevelText", "text", 16), "Level 1");
  EXPECT_EQ(run.report["state"]["isLevelComplete"], true);
  // The event list is searched as dumped text, so the event's position and its neighbours do not
  // matter.
  EXPECT_NE(run.report["analyticsEvents"].dump().find("Level_1_Completed"), std::string::npos);
  // Read back from the file the run left behind: a first install completing level 1.
  EXPECT_EQ(run.saved["Money"], 500);
  EXPECT_EQ(run.saved["Level1Stars"], 3);
  EXPECT_EQ(run.saved["Medals"], 0);
  EXPECT_EQ(run.saved["Unlocked Levels"], 2);
  EXPECT_EQ(run.saved["FirstTimeGamePlayAd"], 1);
}

// The same bay and times as the successful run, with only the heading turned by 180 degrees, so
// any difference in the outcome comes from the direction of the bus.
TEST(LevelEnd, ABayEnteredBackwardsShowsTheTurnAroundSignAndNeverFills) {
  std::string script = levelEndParkIn(kLevelEndTownBay, 180);
  script += sample(7.5, "Canvas/SpotSigns/TurnAroundTextImage", "Object", "activeSelf");
  script += sample(12, kLevelEndTownBay + "/Spot", "ParkingSpotColliderScript", "fillAmount");
  script += sample(12, kLevelEndTownBay + "/Spot", "ParkingSpotColliderScript", "wheelColliderCount");
  script += e2e::quit(12.5);
  const LevelEndRun run = levelEndRun("backwards", 1, script);
  EXPECT_EQ(e2e::sampleAt(run.report, "Canvas/SpotSigns/TurnAroundTextImage", "activeSelf", 7.5), true);
  // At 12 s the correctly parked bus already has its level-complete camera, so a filler still at
  // exactly zero has not merely been slow to start.
  EXPECT_EQ(e2e::sampleAt(run.report, kLevelEndTownBay + "/Spot", "fillAmount", 12), 0.0);
  EXPECT_EQ(e2e::sampleAt(run.report, kLevelEndTownBay + "/Spot", "wheelColliderCount", 12), 0);
  EXPECT_EQ(run.report["state"]["isLevelComplete"], false);
  EXPECT_FALSE(run.saved.contains("Money")) << "nothing is saved";
}

TEST(LevelEnd, PassengersGettingOffKeepTheScreenWaitingAndNextStartsLevelThree) {
  const std::string restHouse = "Levels/Level2/Spots/parking Rest House";
  // Level 2 opens with a cut-scene: skipped, its objective opens at once.
  // the rest of the run comes 3 s later than in level 1.
  std::string script = e2e::click(3, "Cut Scene/Canvas/Skip") + levelEndParkIn(restHouse, 0, 9.6, 9);
  // These two samples bracket the opening of the screen: still closed 7.9 s after the bus was set
  // down at 9.6 s, open at 9.9 s after it.
  script += sample(17.5, kLevelEndScreen, "Object", "activeSelf");
  script += sample(19.5, kLevelEndScreen, "Object", "activeSelf");
  script += e2e::click(20.5, "Canvas/LevelComplete/Dialog/Menu/Next");
  // Next goes through the 4 s loading screen.
  script += sample(26.5, "Levels/Level3", "Object", "activeSelf");
  script += e2e::quit(27);
  const LevelEndRun two = levelEndRun("two", 2, script);
  EXPECT_EQ(e2e::sampleAt(two.report, kLevelEndScreen, "activeSelf", 17.5), false)
      << "passengers get off first";
  EXPECT_EQ(e2e::sampleAt(two.report, kLevelEndScreen, "activeSelf", 19.5), true);
  EXPECT_EQ(e2e::sampleAt(two.report, "Levels/Level3", "activeSelf", 26.5), true);
  EXPECT_EQ(two.report["state"]["levelNum"], 3);
  // The flag was set when level 2 ended, so false here shows that starting the next level cleared
  // it.
  EXPECT_EQ(two.report["state"]["isLevelComplete"], false);
  EXPECT_EQ(two.saved["Unlocked Levels"], 3);
  EXPECT_EQ(two.saved["Money"], 600);

  // The comparison run samples at 14.5 s, which is 7.9 s after its bus was set down at 6.6 s. That
  // is the same delay as the 17.5 s sample above (17.5 - 9.6 = 7.9), where the screen is still
  // closed. If either script's times move, keep these two delays equal.
  std::string one = levelEndParkIn(kLevelEndTownBay, 0) +
                    sample(14.5, kLevelEndScreen, "Object", "activeSelf") + e2e::quit(15);
  EXPECT_EQ(e2e::sampleAt(levelEndRun("one-timing", 1, one).report, kLevelEndScreen, "activeSelf", 14.5),
            true)
      << "without passengers the screen opens 1.9 s sooner";
}

// The fuel bay answers to the same two messages as a parking bay, so `levelEndParkIn` serves here
// too. The 5.5 s samples must stay ahead of its first message to the bay at 6.5 s, as they record
// the state before refuelling. The later ones follow the bus being held at 10.5 s and then the new
// objective, which needs time to be typed out before 19.5 s.
TEST(LevelEnd, TheGasStationsFuelBayRefillsAndAnnouncesTheParking) {
  const std::string gas = "Levels/Level5/Spots/fuel Gas Station";
  std::string script = sample(1, "Canvas/HUD/Gauges/FuelGauge", "Object", "activeSelf");
  script += sample(5.5, "Levels/Level5/Spots/parking Bus Terminal", "Object", "activeSelf");
  for (const char* sign : {"ParkingFillerBg", "CautionTextImage", "TurnAroundTextImage"})
    script += sample(5.5, std::string("Canvas/SpotSigns/") + sign, "Object", "activeSelf");
  script += levelEndParkIn(gas, 0);
  script += sample(10.5, "Bus1", "RigidBody", "isKinematic");
  script += sample(19.5, "Canvas/ObjectiveDialog/Dialog/ObjText", "Text", "text");
  script += sample(19.5, "Levels/Level5/Spots/parking Bus Terminal", "Object", "activeSelf");
  script += e2e::quit(20);
  const LevelEndRun run = levelEndRun("five", 5, script);
  EXPECT_EQ(e2e::sampleAt(run.report, "Canvas/HUD/Gauges/FuelGauge", "activeSelf", 1), true);
  EXPECT_EQ(e2e::sampleAt(run.report, "Levels/Level5/Spots/parking Bus Terminal", "activeSelf", 5.5), false)
      << "the parking waits for the refuelling";
  for (const char* sign : {"ParkingFillerBg", "CautionTextImage", "TurnAroundTextImage"})
    EXPECT_EQ(e2e::sampleAt(run.report, std::string("Canvas/SpotSigns/") + sign, "activeSelf", 5.5),
              false)
        << sign;
  EXPECT_EQ(e2e::sampleAt(run.report, "Bus1", "isKinematic", 10.5), true);
  EXPECT_EQ(e2e::sampleAt(run.report, "Canvas/ObjectiveDialog/Dialog/ObjText", "text", 19.5),
            "Now Park the bus at Bus Terminal");
  EXPECT_EQ(e2e::sampleAt(run.report, "Levels/Level5/Spots/parking Bus Terminal", "activeSelf", 19.5), true);
  // An empty gauge fails this level, so the run also has to reach its end without that happening.
  EXPECT_EQ(run.report["state"]["isLevelFail"], false);
}

}  // namespace
}  // namespace busline
