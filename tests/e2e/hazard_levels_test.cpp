// The hazard levels in the real Level scene, without a driver: the bomb brings
// the bridge down on a bus that never left, the police back-up arrives in time,
// and a bus left standing before the gangsters is shot to pieces; with the
// autopilot the bus gets over the bridge before it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using json = nlohmann::json;

json hazardRun(const std::string& name, int level, double seconds, const std::string& script = "",
               bool autopilot = false) {
  const std::string file = e2e::tempPath("hazard-" + name + ".jsonl");
  e2e::writeFile(file, script + e2e::quit(seconds));
  std::vector<std::string> args{"--headless",
                                "--scene",
                                "Level",
                                "--level",
                                std::to_string(level),
                                "--script",
                                file,
                                "--data-dir",
                                e2e::tempPath("hazard-data-" + name),
                                "--report",
                                "-"};
  if (autopilot) args.push_back("--autopilot");
  auto r = e2e::runBusline(args);
  EXPECT_EQ(r.status, 0) << r.err;
  json report = e2e::parseReport(r);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump(2);
  return report;
}

// When the level-failed screen asked for its interstitial: the moment the level failed on screen.
double hazardFailedScreenAt(const json& report) {
  for (const json& e : report["adEvents"]) {
    if (e["sdk"] == "interstitial" && e["event"] == "opening") return e["t"].get<double>();
  }
  return -1;
}

TEST(HazardLevels, WithoutADriverTheBombAndThePoliceFailTheirLevelsWhenTheirTimeIsUp) {
  const struct {
    const char* name;
    int level;
    double seconds;
    const char* reason;
    double countdown;  // s from the level's start
  } cases[] = {{"bomb", 8, 200, "Bridge collpased!!!", 180 + 0.5 + 3},
               {"police", 9, 170, "You're too late!", 150 + 1}};
  for (const auto& c : cases) {
    const json report = hazardRun(c.name, c.level, c.seconds);
    EXPECT_EQ(report["state"]["levelFailedText"], c.reason) << c.name;
    EXPECT_EQ(report["state"]["isLevelFail"], true) << c.name;
    const double failedAt = hazardFailedScreenAt(report);
    // The countdowns stand still while the opening sequence runs, so the screen comes a little later.
    EXPECT_GE(failedAt, c.countdown) << c.name;
    EXPECT_LT(failedAt, c.countdown + 15) << c.name;
  }
}

TEST(HazardLevels, TheAutopilotCrossesTheBombBridgeInTimeAndIsToldToParkAfterTheBlast) {
  const json report = hazardRun("bomb-autopilot", 8, 186, "", true);
  EXPECT_EQ(report["state"]["isLevelFail"], false);
  EXPECT_EQ(report["state"]["levelObj"], "Park the bus on the Sopt");
}

TEST(HazardLevels, ABusStandingInTheGangstersLineOfFireLosesItsHealthAndIsDestroyed) {
  std::string script = e2e::click(7.6, "Canvas/ObjectiveDialog/Dialog/OK");
  script += e2e::line(
      7.7, "\"do\": \"message\", \"path\": \"City\", \"method\": \"PlaceCar\", \"arg\": [397, 0.3, 188]");
  script += e2e::line(7.7, "\"do\": \"message\", \"path\": \"City\", \"method\": \"FaceCar\", \"arg\": 0");
  script += e2e::sample(7.6, "Canvas/VehicleHealth/Panel/Fill", "Image", "fillAmount");
  script += e2e::sample(15, "Canvas/VehicleHealth/Panel/Fill", "Image", "fillAmount");
  const json report = hazardRun("gangsters", 10, 90, script);
  ASSERT_EQ(report["samples"].size(), 2u) << report["samples"].dump(2);
  EXPECT_LT(report["samples"][1]["value"].get<double>(), report["samples"][0]["value"].get<double>());
  EXPECT_EQ(report["state"]["levelFailedText"], "Gangsters destoyed the Bus");
}

}  // namespace
}  // namespace busline
