// The front end end to end, driven by scripted clicks on the real scenes:
// from the boot through the menus, the bus showroom (a rewarded video buys
// coins) and the loading screen into a level, and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace {

using e2e::click;
using e2e::sample;
using nlohmann::json;

// Runs the game on a data directory emptied first, so what is saved at the start is just
// `savedValues`: the inside of a JSON object, such as "First show": 1, without its braces. Left
// empty, no progress file is written and the run is a new player's.
json frontendRun(const std::string& name, const std::string& script, std::vector<std::string> extra,
                 const std::string& savedValues = "") {
  const std::string data = e2e::tempPath("frontend-" + name);
  std::filesystem::remove_all(data);
  // The directory has to exist before the progress file can be written into it.
  std::filesystem::create_directories(data);
  if (!savedValues.empty())
    e2e::writeFile(data + "/progress.json", "{\"version\": 1, \"values\": {" + savedValues + "}}");
  const std::string file = e2e::tempPath("frontend-" + name + ".jsonl");
  e2e::writeFile(file, script);
  std::vector<std::string> args = {"--headless", "--script", file, "--data-dir", data, "--report", "-"};
  // Without a --scene among the extra arguments the game starts from its Boot scene.
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = e2e::runBusline(args);
  EXPECT_EQ(r.status, 0) << r.err;
  return e2e::parseReport(r);
}

// Keeps the load order and the repeats, since the loading screen comes up several times in one
// run.
std::vector<std::string> scenesOf(const json& report) {
  std::vector<std::string> names;
  for (const json& e : report["scenesLoaded"]) names.push_back(e["scene"]);
  return names;
}

// `nth` counts from 0 and goes down only on a matching scene, because && tests the name first.
// With 2, the first two matches leave 1 and 0, and the third one's time is returned.
double loadTime(const json& report, const std::string& scene, int nth = 0) {
  for (const json& e : report["scenesLoaded"]) {
    if (e["scene"] == scene && nth-- == 0) return e["t"];
  }
  ADD_FAILURE() << "no load of " << scene;
  // The test goes on after the recorded failure, so the caller computes with this impossible time.
  return -1;
}

// Each comparison yields a bool, which adds 1 for a match and 0 otherwise.
int countOf(const json& list, const std::string& name) {
  int n = 0;
  for (const json& e : list) n += e == name;
  return n;
}

TEST(FrontendFlow, ANewPlayerBootsBuysCoinsWithAVideoAndReachesLevelOne) {
  std::string s;
  s += click(11.5, "Canvas/Menu/Play");  // after the first fly-over: to the showroom
  s += click(13.0, "Canvas/Next");
  s += click(14.5, "Canvas/Locked/Unlock");  // 100 coins: the video is offered
  s += click(15.5, "Canvas/WatchVideoDialog/Box/Yes");
  s += sample(23.5, "Canvas/MoneyPanel/Amount", "Text", "text");
  // Back to the first bus; the saved Car is expected to be 0 at the end.
  s += click(24.0, "Canvas/Prev");
  // From here the clicks are 6 s apart to outlast the 4 s loading screens: this one at 24.5 brings
  // the mode selection at about 28.5, and the level chosen at 36.5 loads at about 40.5, before the
  // run ends at 42.5.
  s += click(24.5, "Canvas/BottomMenu/Play");
  s += click(30.5, "Canvas/Play");  // mode selection, easy
  s += click(36.5, "Canvas/Window/Strip/Level1");
  const json report = frontendRun("new-player", s, {"--seconds", "42.5"});
  EXPECT_EQ(report["errors"].size(), 0u) << report["errors"];
  EXPECT_EQ(report["scene"], "Level");
  const std::vector<std::string> expected = {"Boot",           "MainMenu",      "BusSelection",
                                             "LoadingScene",   "ModeSelection", "LoadingScene",
                                             "LevelSelection", "LoadingScene",  "Level"};
  EXPECT_EQ(scenesOf(report), expected);
  EXPECT_NEAR(loadTime(report, "MainMenu"), 1.5, 0.05);
  // Index 2 is the third loading screen, the one between the level selection and the level.
  EXPECT_NEAR(loadTime(report, "Level") - loadTime(report, "LoadingScene", 2), 4, 0.05);
  EXPECT_NEAR(loadTime(report, "ModeSelection") - loadTime(report, "LoadingScene", 0), 4, 0.05);
  ASSERT_EQ(report["samples"].size(), 1u);
  EXPECT_EQ(report["samples"][0]["value"], "600") << "100 start coins and one reward of 500";
  // The saved amount is a number, while the panel's sample above is text.
  EXPECT_EQ(report["savedKeys"]["Money"], 600);
  EXPECT_EQ(report["savedKeys"]["Car"], 0);
  EXPECT_EQ(report["state"]["levelNum"], 1);
  // The object lives on across scene changes; a second copy made on the way would give 2.
  EXPECT_EQ(countOf(report["persistentObjects"], "AdsManager"), 1);
  EXPECT_EQ(countOf(report["analyticsEvents"], "Level_1_Clicked"), 1);
}

TEST(FrontendFlow, ProModeWithTwelveLevelsShowsTheLockedDialogAndStays) {
  std::string s;
  s += click(0.5, "Canvas/Pro");
  s += click(1.0, "Canvas/Play");
  s += sample(1.5, "Canvas/ModeLockedDialog", "Object", "activeSelf");
  s += click(2.0, "Canvas/ModeLockedDialog/Box/Ok");
  s += sample(2.5, "Canvas/ModeLockedDialog", "Object", "activeSelf");
  const json report =
      frontendRun("pro-locked", s, {"--scene", "ModeSelection", "--seconds", "6"}, "\"Unlocked Levels\": 12");
  EXPECT_EQ(report["scene"], "ModeSelection");
  // The list holds just the starting scene, so Play did not even bring up the loading screen.
  EXPECT_EQ(scenesOf(report), std::vector<std::string>{"ModeSelection"});
  ASSERT_EQ(report["samples"].size(), 2u);
  EXPECT_EQ(report["samples"][0]["value"], true);
  EXPECT_EQ(report["samples"][1]["value"], false);
}

TEST(FrontendFlow, BackFromALevelTheMenuShowsAnInterstitialAndLaterTheRateDialog) {
  std::string s;
  s += click(3.0, "Canvas/HUD/Menu/PauseButton");
  // The menu follows at about 8.5, after 4 s of loading, and the rate dialog 3 s later at about
  // 11.5, which the samples at 11.0 and 12.0 enclose.
  s += e2e::message(4.5, "Canvas/Pause", "MainMenuClicked");
  s += sample(11.0, "Canvas/RateDialog", "Object", "activeSelf");
  s += sample(12.0, "Canvas/RateDialog", "Object", "activeSelf");
  const json report =
      frontendRun("back-from-level", s, {"--scene", "Level", "--level", "1", "--seconds", "15"});
  EXPECT_EQ(report["scene"], "MainMenu");
  const double menuAt = loadTime(report, "MainMenu");
  EXPECT_NEAR(menuAt - loadTime(report, "LoadingScene"), 4, 0.05);
  bool interstitialAfterMenu = false;
  for (const json& e : report["adEvents"]) {
    // An ad shown earlier, while still in the level, does not count; the 0.05 s allows for one
    // logged just before the menu's load.
    if (e["sdk"] == "interstitial" && e["t"].get<double>() >= menuAt - 0.05) interstitialAfterMenu = true;
  }
  EXPECT_TRUE(interstitialAfterMenu) << report["adEvents"];
  ASSERT_EQ(report["samples"].size(), 2u);
  EXPECT_NEAR(menuAt, 8.5, 0.1);
  EXPECT_EQ(report["samples"][0]["value"], false) << "not yet: it comes 3 s after the menu";
  EXPECT_EQ(report["samples"][1]["value"], true);
  EXPECT_EQ(countOf(report["persistentObjects"], "AdsManager"), 1);
}

TEST(FrontendFlow, TheMenuLinksAreRecordedAndAPlainRunEndsInTheMenu) {
  std::string s;
  s += click(11.5, "Canvas/Menu/RateUs");
  s += click(11.7, "Canvas/Menu/MoreApps");
  s += click(11.9, "Canvas/Menu/Like");
  const json report = frontendRun("links", s, {"--seconds", "12.5"});
  EXPECT_EQ(report["scene"], "MainMenu");
  // ASSERT stops the test on a wrong count, because indexing a const json array past its end is
  // undefined.
  ASSERT_EQ(report["addressesOpened"].size(), 3u);
  EXPECT_EQ(report["addressesOpened"][0], "market://details?id=com.buslinegames.busline");
  EXPECT_EQ(report["errors"].size(), 0u) << report["errors"];
}

TEST(FrontendFlow, TheFlyOverIsSkippableOnceItHasBeenSeen) {
  std::string s;
  s += sample(3.5, "Canvas/Menu", "Object", "activeSelf");
  s += click(4.2, "Canvas/Skip");
  s += sample(4.5, "Canvas/Menu", "Object", "activeSelf");
  // The saved value marks the fly-over as seen. The menu scene loads at about 1.5, so the sample
  // at 3.5 falls during the flight and the one at 4.5 just after the skip at 4.2.
  const json report = frontendRun("skip-fly-over", s, {"--seconds", "5"}, "\"First show\": 1");
  EXPECT_EQ(report["errors"].size(), 0u) << report["errors"];
  ASSERT_EQ(report["samples"].size(), 2u);
  EXPECT_EQ(report["samples"][0]["value"], false) << "the menu waits for the fly-over";
  EXPECT_EQ(report["samples"][1]["value"], true);
}

TEST(FrontendFlow, YesInTheExitDialogEndsTheRunNoKeepsTheMenu) {
  // Both passes can share the run name, since the data directory is emptied and the script
  // rewritten each time.
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    std::string s;
    s += click(4.2, "Canvas/Skip");
    s += click(4.5, "Canvas/Menu/Exit");
    s += click(5.5, yes ? "Canvas/ExitDialog/Box/Yes" : "Canvas/ExitDialog/Box/No");
    const json report = frontendRun("exit", s, {"--seconds", "8"}, "\"First show\": 1");
    EXPECT_EQ(report["scene"], "MainMenu");
    // Yes, clicked at 5.5, must end the run before 6 s; with No it goes on to its full 8 s, so the
    // comparison must come out equal to `yes`.
    EXPECT_EQ(report["runTime"].get<double>() < 6, yes) << report["runTime"];
  }
}

}  // namespace
