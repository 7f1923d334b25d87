// The ghost, the navigation arrow and the player's options in one short level
// run: a kept best run drives once the stopwatch starts, the arrow and the
// route show, the options panel switches both off (and saves that), and a
// lost window focus opens the pause.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"
#include "ghost/ghost_file.h"

namespace busline {
namespace {

using nlohmann::json;

constexpr const char* kGhostNavaidAids = "PlayerAids";

TEST(GhostNavaidRun, TheGhostAndTheArrowShowAndTheOptionsPanelSwitchesThemOff) {
  const std::string data = e2e::tempPath("ghost-navaid-data");
  std::filesystem::remove_all(data);
  // A best run that idles on the spot: enough for the ghost to be there.
  PoseTrack best;
  best.runSeconds = 200;
  best.samples.assign(2001, Pose{{480, 0, 80}, bl::Quat::identity()});
  ASSERT_EQ(writeGhost(ghostFile(data, 1, true), 1, true, best), "");

  std::string script;
  script += e2e::sample(20, kGhostNavaidAids, "GhostRun", "ghostShown");
  script += e2e::sample(20, kGhostNavaidAids, "RouteGuide", "arrowShown");
  script += e2e::sample(20, kGhostNavaidAids, "RouteGuide", "routeLength");
  script += e2e::click(21, "Canvas/HUD/Menu/Settings/SettingButton");
  script += e2e::click(22, "Canvas/HUD/Menu/Settings/MoreOptions");
  script += e2e::click(23, "Canvas/Options/Rows/Ghost/Flip");
  script += e2e::click(23.5, "Canvas/Options/Rows/Nav Aid/Flip");
  script += e2e::sample(24, kGhostNavaidAids, "GhostRun", "ghostShown");
  script += e2e::sample(24, kGhostNavaidAids, "RouteGuide", "arrowShown");
  script += e2e::message(25, "InputManager", "SimulateFocusLoss");
  script += e2e::sample(26, "Canvas/Pause", "Object", "activeSelf");
  const std::string file = e2e::tempPath("ghost-navaid.jsonl");
  e2e::writeFile(file, script);
  auto r = e2e::runBusline({"--headless", "--scene", "Level", "--level", "1", "--mode", "easy", "--autopilot",
                            "--seconds", "27", "--script", file, "--data-dir", data, "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  const json report = e2e::parseReport(r);
  EXPECT_EQ(report["errors"], json::array());
  EXPECT_EQ(report["warnings"], json::array());

  EXPECT_EQ(e2e::sampleAt(report, kGhostNavaidAids, "ghostShown", 20), true);
  EXPECT_EQ(e2e::sampleAt(report, kGhostNavaidAids, "arrowShown", 20), true);
  EXPECT_GT(e2e::sampleAt(report, kGhostNavaidAids, "routeLength", 20).get<double>(), 20)
      << "a route was planned";
  EXPECT_EQ(e2e::sampleAt(report, kGhostNavaidAids, "ghostShown", 24), false);
  EXPECT_EQ(e2e::sampleAt(report, kGhostNavaidAids, "arrowShown", 24), false);
  EXPECT_EQ(report["savedKeys"]["Ghost"], 0);
  EXPECT_EQ(report["savedKeys"]["Nav Aid"], 0);
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/Pause", "activeSelf", 26), true) << "losing the focus pauses";
}

TEST(GhostNavaidRun, TheMainMenusSettingsOpenTheSameOptionsAndTheyTakeEffectAtOnce) {
  std::string script;
  // After the menu's first fly-over, when its buttons take clicks.
  script += e2e::click(12, "Canvas/Menu/Settings/SettingButton");
  script += e2e::click(13, "Canvas/Menu/Settings/Panel/MoreOptions");
  script += e2e::sample(14, "Canvas/Options", "Object", "activeSelf");
  script += e2e::sample(14, "Canvas/Options/Title", "Text", "fontSize");
  script += e2e::click(14.5, "Canvas/Options/Rows/Large Text/Flip");
  script += e2e::sample(15, "Canvas/Options/Title", "Text", "fontSize");
  const std::string file = e2e::tempPath("ghost-navaid-menu.jsonl");
  e2e::writeFile(file, script);
  // A fresh install: the switch starts off.
  const std::string data = e2e::tempPath("ghost-navaid-menu-data");
  std::filesystem::remove_all(data);
  auto r = e2e::runBusline({"--headless", "--scene", "MainMenu", "--seconds", "15.5", "--script", file,
                            "--data-dir", data, "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  const json report = e2e::parseReport(r);
  EXPECT_EQ(report["errors"], json::array());
  EXPECT_EQ(e2e::sampleAt(report, "Canvas/Options", "activeSelf", 14), true);
  const double before = e2e::sampleAt(report, "Canvas/Options/Title", "fontSize", 14).get<double>();
  EXPECT_DOUBLE_EQ(e2e::sampleAt(report, "Canvas/Options/Title", "fontSize", 15).get<double>(),
                   before * 1.25);
  EXPECT_EQ(report["savedKeys"]["Large Text"], 1);
}

}  // namespace
}  // namespace busline
