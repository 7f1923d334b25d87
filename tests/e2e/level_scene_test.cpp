// The real Level scene from the command line: the level start, the objective,
// handing over the bus, the pause and a rewind to an earlier recorded pose.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using e2e::key;
using e2e::parseReport;
using e2e::sample;
using json = nlohmann::json;

// Straight-line distance between two sampled positions, in scene units. A value that is not an
// array gives 1e9, so a check that two objects are close fails plainly instead of throwing on the
// index.
float distance(const json& a, const json& b) {
  if (!a.is_array() || !b.is_array()) return 1e9f;
  float sum = 0;
  for (int i = 0; i < 3; ++i) sum += std::pow(a[i].get<float>() - b[i].get<float>(), 2.0f);
  return std::sqrt(sum);
}

// Runs the Level scene with a script and returns the report, after checking the exit status and
// the error list. `extra` is added behind the fixed arguments and carries the level, mode and
// device options. The name goes into both the script file and the data folder, so runs with
// different names do not share progress.
json runLevel(const std::string& name, const std::string& script, const std::vector<std::string>& extra) {
  const std::string file = e2e::tempPath("level-" + name + ".jsonl");
  e2e::writeFile(file, script);
  std::vector<std::string> args = {
      "--headless", "--scene", "Level", "--script", file, "--data-dir", e2e::tempPath("level-data-" + name),
      "--report",   "-"};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = e2e::runBusline(args);
  EXPECT_EQ(r.status, 0) << r.err;
  json report = parseReport(r);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);
  return report;
}

const char* const kObjText = "Canvas/ObjectiveDialog/Dialog/ObjText";
const char* const kOk = "Canvas/ObjectiveDialog/Dialog/OK";

TEST(LevelScene, LevelThreeInProModeOnASmallPhoneStartsTypesAndHandsOverTheBus) {
  std::string script;
  // The neighbours on both sides are sampled as well, since level 3 being active would not show
  // that the others are switched off.
  for (const char* path : {"Levels/Level2", "Levels/Level3", "Levels/Level4"})
    script += sample(0.5, path, "Object", "activeSelf");
  script += sample(0.5, "Canvas/HUD/LevelText", "Text", "text");
  script += sample(0.5, "Canvas/HUD/ProMap", "Object", "activeSelf");
  script += sample(0.5, "Canvas/HUD/EasyMap", "Object", "activeSelf");
  script += sample(0.5, "Canvas/HUD/Menu", "Object", "activeSelf");
  script += sample(0.5, "Sun", "Light", "shadows");
  script += sample(0.5, "Traffic", "Object", "activeSelf");
  script += sample(0.5, "Bus1", "Transform", "position");
  script += sample(0.5, "Levels/Level3/PlayerCarSpawner", "Transform", "position");
  script += sample(0.5, "Bus1", "RigidBody", "isKinematic");
  // Objective of 45 characters: 2 s to open, 0.25 + 0.75 s to slide, then 45 letters at 0.05 s plus a frame
  // each.
  script += sample(4.0, kObjText, "Text", "text");
  // Opening and sliding take 3 s and 45 letters at 0.05 s take 2.25 s, so typing ends at 5.25 s
  // plus 45 frames, before this sample. The one at 4.0 s falls about 1 s into the typing, when at
  // most some 20 letters can be there.
  script += sample(7.5, kObjText, "Text", "text");
  script += sample(7.5, kOk, "Object", "activeSelf");
  // The hand-over: the bus is kinematic, so physics does not move it, until this click. The
  // samples at 7.8 s check that it is released and that recording has begun.
  script += e2e::click(7.6, kOk);
  script += sample(7.8, "Bus1", "RigidBody", "isKinematic");
  script += sample(7.8, "Recorder", "RecordingScript", "recording");
  script += sample(7.8, "Canvas/HUD", "Object", "activeSelf");
  script += e2e::quit(8);
  const json report =
      runLevel("three", script, {"--level", "3", "--mode", "pro", "--device-memory-mb", "2000"});
  EXPECT_EQ(e2e::sampleAt(report, "Levels/Level3", "activeSelf", 0.5), true);
  EXPECT_EQ(e2e::sampleAt(report, "Levels/Level2", "activeSelf", 0.5), false);
  EXPECT_EQ(e2e::sampleAt(report, "Levels/Level4", "activeSelf", 0.5), false);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD/LevelText", "text", 0.5), "LEVEL 3");
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD/ProMap", "activeSelf", 0.5), true);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD/EasyMap", "activeSelf", 0.5), false);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD/Menu", "activeSelf", 0.5), false);
  EXPECT_EQ(e2e::sampleAt(report, "Sun", "shadows", 0.5), 0) << "2000 MB is a low-memory device";
  EXPECT_EQ(e2e::sampleAt(report, "Traffic", "activeSelf", 0.5), false);
  // Both positions come from the same moment, and the half-unit tolerance leaves room for a small
  // offset between the bus and its spawner.
  EXPECT_LT(distance(e2e::sampleAt(report, "Bus1", "position", 0.5),
                     e2e::sampleAt(report, "Levels/Level3/PlayerCarSpawner", "position", 0.5)),
            0.5f);
  EXPECT_EQ(e2e::sampleAt(report, "Bus1", "isKinematic", 0.5), true);
  const std::string objective = "Pick Passengers and take them to Bus Terminal";
  const std::string partly = e2e::sampleAt(report, kObjText, "text", 4.0);
  EXPECT_FALSE(partly.empty());
  EXPECT_LT(partly.size(), objective.size()) << "still typing at 4 s";
  EXPECT_EQ(e2e::sampleAt(report, kObjText, "text", 7.5), objective);
  EXPECT_EQ(e2e::sampleAt(report, kOk, "activeSelf", 7.5), true);
  EXPECT_EQ(e2e::sampleAt(report, "Bus1", "isKinematic", 7.8), false);
  EXPECT_EQ(e2e::sampleAt(report, "Recorder", "recording", 7.8), true);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD", "activeSelf", 7.8), true);
  EXPECT_EQ(report["state"]["levelNum"], 3);
  EXPECT_EQ(report["state"]["levelObj"], objective);
  EXPECT_EQ(report["state"]["ignoreCollision"], false);
  EXPECT_EQ(report["state"]["easyModeSelected"], false);
  EXPECT_EQ(report["state"]["isFromGamePlay"], true);
}

// Hand over the bus, drive for a while, then the back key or the heads-up pause button.
std::string driveThenPause(bool button = false) {
  // The shared first half of the pause runs: OK at 7.6 s, the accelerator held from 8 to 11 s, the
  // pause at 12 s. The state is sampled at 13.5 s, once the pause screen has had time to open, so
  // whatever a caller appends has to come after that.
  std::string s = e2e::click(7.6, kOk) + key(8, "up", "down");
  s += sample(9, "Bus1", "Transform", "position");
  s += key(11, "up", "up");
  // The conditional covers the whole right-hand side because + binds tighter than ?:, so the key
  // branch contains both the press and the release of Escape.
  s += button ? e2e::click(12, "Canvas/HUD/Menu/PauseButton")
              : key(12, "escape", "down") + key(12.05, "escape", "up");
  s += sample(13.5, "Bus1", "RigidBody", "isKinematic");
  s += sample(13.5, "Canvas/HUD", "Object", "activeSelf");
  s += sample(13.5, "Canvas/Pause", "PauseScript", "state");
  return s;
}

TEST(LevelScene, EscapePausesAndResumeGivesTheBusBack) {
  std::string script = driveThenPause();
  // Script times do not follow the slowed game clock. At the paused scale of 0.00005, the 0.1 s
  // since the last sample would take 2000 s to pass, and this click would never come in practice.
  script += e2e::click(13.6, "Canvas/Pause/Dialog/Resume");
  script += sample(15, "Bus1", "RigidBody", "isKinematic");
  script += sample(15, "Canvas/HUD", "Object", "activeSelf");
  script += sample(15, "Canvas/Pause", "Object", "activeSelf");
  script += e2e::quit(15.2);
  const json report = runLevel("resume", script, {"--level", "3", "--mode", "pro"});
  EXPECT_EQ(e2e::sampleAt(report, "Bus1", "isKinematic", 13.5), true);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD", "activeSelf", 13.5), false);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/Pause", "state", 13.5), 2) << "paused";
  EXPECT_EQ(e2e::sampleAt(report, "Bus1", "isKinematic", 15), false);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD", "activeSelf", 15), true);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/Pause", "activeSelf", 15), false);
  EXPECT_DOUBLE_EQ(report["timeScale"].get<double>(), 1);

  // This run quits at 13.6 s without resuming, so the time scale in its final report is the paused
  // one. The first run's report is written after the resume and can only show 1.
  const json paused = runLevel("paused", driveThenPause(true) + e2e::quit(13.6), {"--level", "3"});
  // The paused scale is tiny but not zero. The tolerance allows for rounding and is still far too
  // small to accept zero.
  EXPECT_NEAR(paused["timeScale"].get<double>(), 0.00005, 1e-9) << "the pause button pauses too";
  EXPECT_EQ(e2e::sampleAt(paused, "Bus1", "isKinematic", 13.5), true);
}

TEST(LevelScene, ARewindPutsTheBusBackOnAnEarlierRecordedPose) {
  std::string script = e2e::click(7.6, kOk) + key(8, "up", "down");
  // The accelerator is released at 12 s, but the two seconds before the rewind still include
  // driving, which gives the earlier pose a clear distance from the current one.
  script += key(12, "up", "up");
  script += sample(13, "Bus1", "Transform", "position");
  script += sample(13, "Recorder", "RecordingScript", "historyLength");
  // Ten samples a second: entry 20 is about two seconds of driving back.
  script +=
      e2e::line(13.1, "\"do\": \"message\", \"path\": \"Recorder\", \"method\": \"Rewind\", \"arg\": 20");
  // Sampled at the time of the rewind itself, so the distance measures the jump and not any
  // rolling afterwards.
  script += sample(13.1, "Bus1", "Transform", "position");
  script += e2e::quit(13.2);
  const json report = runLevel("rewind", script, {"--level", "1"});
  // At ten samples a second, the 5.4 s since the OK would give about 54 entries. Exactly 50 shows
  // that the history is capped at the latest five seconds.
  EXPECT_EQ(e2e::sampleAt(report, "Recorder", "historyLength", 13), 50);
  const float back =
      distance(e2e::sampleAt(report, "Bus1", "position", 13), e2e::sampleAt(report, "Bus1", "position", 13.1));
  EXPECT_GT(back, 3) << "the bus went back along its drive";
}

TEST(LevelScene, AfterAPaidVideoTheSliderRewindsTheBusAlongItsDrive) {
  // The rewind slider lies across the bottom of the screen: canvas x 360 to 1560 at y 260, at 2/3 on screen.
  const float sliderY = 260.0f * 2 / 3, sliderMiddle = 640, sliderEnd = 1030;
  std::string script = e2e::click(7.6, kOk) + key(8, "up", "down") + key(12, "up", "up");
  // The crash detection will open the offer; here the script does, with the bus still rolling.
  script += e2e::line(12.5, "\"do\": \"activate\", \"path\": \"Canvas/WatchVideo\", \"active\": true");
  script += e2e::click(13, "Canvas/WatchVideo/Dialog/Yes");
  script += sample(14, "Canvas/Rewind", "Object", "activeInHierarchy");
  // `activeInHierarchy` also requires the parents to be active, so it tells whether the slider can
  // really be seen. This sample comes 12 s after the Yes, leaving the video time to finish; the
  // one at 14 s falls while it is still playing.
  script += sample(25, "Canvas/Rewind", "Object", "activeInHierarchy");
  script += sample(25, "Bus1", "Transform", "position");
  // A drag has to be delivered as separate steps: press, move through a point in between, move to
  // the end, release. The value and the position are read at 26 s, after the release at 25.7 s.
  script += e2e::pointer(25.1, "down", sliderMiddle, sliderY) + e2e::pointer(25.3, "drag", 800, sliderY) +
            e2e::pointer(25.5, "drag", sliderEnd, sliderY) + e2e::pointer(25.7, "up", sliderEnd, sliderY);
  script += sample(26, "Canvas/Rewind/Slider", "Slider", "value");
  script += sample(26, "Bus1", "Transform", "position");
  script += e2e::quit(26.2);
  const json report = runLevel("rewind-slider", script, {"--level", "1"});
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/Rewind", "activeInHierarchy", 14), false) << "not before the video has paid";
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/Rewind", "activeInHierarchy", 25), true);
  // The history holds 50 poses, numbered from 0, so 49 is its last entry.
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/Rewind/Slider", "value", 26), 49);
  const float back =
      distance(e2e::sampleAt(report, "Bus1", "position", 25), e2e::sampleAt(report, "Bus1", "position", 26));
  // The limit is higher than in the direct rewind test because this goes back through the whole
  // history, about five seconds, instead of two.
  EXPECT_GT(back, 10) << "the slider's far end is the oldest recorded pose";
}

TEST(LevelScene, EveryLevelStartsWithItsObjective) {
  // The upper bound is the number of the last level, so a new level needs it raised.
  for (int level = 1; level <= 13; ++level) {
    SCOPED_TRACE(level);
    std::string script = sample(0.5, "Levels/Level" + std::to_string(level), "Object", "activeSelf");
    script += sample(0.5, "Cut Scene", "Object", "activeSelf");
    // A dialog without a cut-scene opens at 2 s, so 2.5 s tells the two kinds of level apart. No
    // skip is clicked here, and 14 s has to leave room for a whole flight.
    script += sample(2.5, "Canvas/ObjectiveDialog", "Object", "activeSelf");
    script += sample(14, "Canvas/ObjectiveDialog", "Object", "activeSelf");
    script += e2e::quit(14.1);
    const json report =
        runLevel("every-" + std::to_string(level), script, {"--level", std::to_string(level)});
    EXPECT_EQ(e2e::sampleAt(report, "Levels/Level" + std::to_string(level), "activeSelf", 0.5), true);
    // A level that flies a cut-scene first opens its objective when the flight ends.
    const bool flies = e2e::sampleAt(report, "Cut Scene", "activeSelf", 0.5) == true;
    // The expectation follows from what the run itself showed at 0.5 s, so giving a level a
    // cut-scene or removing one needs no change here.
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/ObjectiveDialog", "activeSelf", 2.5), !flies);
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/ObjectiveDialog", "activeSelf", 14), true);
    EXPECT_FALSE(report["state"]["levelObj"].get<std::string>().empty());
  }
}

}  // namespace
}  // namespace busline

namespace busline {
namespace {

// No `--level` is passed, so the level can only come from the progress file written beforehand.
TEST(LevelScene, TheLevelSceneOnItsOwnOpensAtTheSavedLevel) {
  struct Case {
    int saved;
    int level;
    bool warned;
  };
  // A saved 5 opens level 5 silently. A saved 40 lies beyond the last level, so it is brought down
  // to 13 and the report warns about the key.
  for (const Case c : {Case{5, 5, false}, Case{40, 13, true}}) {
    SCOPED_TRACE(c.saved);
    const std::string data = e2e::tempPath("plain-start-" + std::to_string(c.saved));
    std::filesystem::create_directories(data);
    e2e::writeFile(data + "/progress.json",
                   "{\"version\": 1, \"values\": {\"Unlocked Levels\": " + std::to_string(c.saved) + "}}");
    auto r = e2e::runBusline({"--headless", "--scene", "Level", "--seconds", "0.5", "--data-dir", data, "--report", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    const json report = parseReport(r);
    EXPECT_EQ(report["scene"], "Level");
    EXPECT_EQ(report["state"]["levelNum"], c.level);
    EXPECT_EQ(report["warnings"].dump().find("Unlocked Levels") != std::string::npos, c.warned)
        << report["warnings"];
  }
}

}  // namespace
}  // namespace busline

namespace busline {
namespace {

// Builds a small assets folder holding one bad level and points the program to it through the
// environment, which the child process inherits. The variable is unset straight after the run, or
// later tests in this process would start the game on this folder.
TEST(LevelFiles, ValidateNamesTheFileAndPlaceOfABadLevel) {
  const std::string assets = e2e::tempPath("level-files-assets");
  std::filesystem::remove_all(assets);
  std::filesystem::create_directories(assets + "/scenes");
  std::filesystem::create_directories(assets + "/templates");
  std::filesystem::create_directories(assets + "/levels");
  e2e::writeFile(assets + "/scenes/Empty.json", "{\"objects\": []}");
  e2e::writeFile(assets + "/levels/level01.json",
                 "{\"level\": 1, \"start\": {\"destination\": \"Moon Base\"}, \"showObjcOnStart\": true,"
                 " \"spots\": [{\"kind\": \"parking\", \"destination\": \"Town\"}]}");
  ::setenv("BUSLINE_ASSETS", assets.c_str(), 1);
  auto r = e2e::runBusline({"--validate"});
  ::unsetenv("BUSLINE_ASSETS");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("level01.json: /start/destination: unknown destination 'Moon Base'"),
            std::string::npos)
      << r.err;
  // Level 2 does not exist in the folder. Finding it reported next to the fault in level 1 shows
  // that validation goes on after the first error.
  EXPECT_NE(r.err.find("level02.json"), std::string::npos) << "a missing level is an error too:\n" << r.err;
}

}  // namespace
}  // namespace busline
