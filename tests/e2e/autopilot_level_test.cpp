// The autopilot from the command line: level 1 driven headless from the
// objective dialog to standing in the bay at the end of its route, and a
// scene it cannot drive reported as an error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace busline {
namespace {

using json = nlohmann::json;

constexpr const char* kAutopilotBus = "Bus1";  // the chosen bus, detached from its holder by the driver input
constexpr const char* kAutopilotSpot = "Levels/Level1/Spots/parking Town";
constexpr double kAutopilotEnd = 400;  // s: level 1's route takes the autopilot about 350 s

std::vector<json> autopilotSamples(const json& report, const std::string& path, const std::string& field) {
  std::vector<json> values;
  for (const json& s : report["samples"]) {
    if (s["path"] == path && s["field"] == field) values.push_back(s["value"]);
  }
  return values;
}

TEST(AutopilotLevel, DrivesLevelOneThroughEveryGateAndStandsInTheBayAtTheEnd) {
  std::string script;
  // Every 30 s how many gates are behind the bus.
  for (double t = 30; t < kAutopilotEnd; t += 30)
    script += e2e::sample(t, "Autopilot", "Autopilot", "gatesPassed");
  const double end = kAutopilotEnd - 1;
  script += e2e::sample(end, "Autopilot", "Autopilot", "gateCount");
  script += e2e::sample(end, "Autopilot", "Autopilot", "state");
  script += e2e::sample(end, "Autopilot", "Autopilot", "dialogClicks");
  script += e2e::sample(end, kAutopilotBus, "Transform", "position");
  script += e2e::sample(end, kAutopilotBus, "Transform", "rotation");
  script += e2e::sample(end, kAutopilotBus, "CarControl", "Speed");
  script += e2e::sample(end, kAutopilotSpot, "Transform", "position");
  script += e2e::sample(end, kAutopilotSpot, "Transform", "rotation");
  const std::string file = e2e::tempPath("autopilot-level1.jsonl");
  e2e::writeFile(file, script);
  auto r = e2e::runBusline({"--headless", "--scene", "Level", "--level", "1", "--autopilot", "--seconds",
                            std::to_string(kAutopilotEnd), "--script", file, "--data-dir",
                            e2e::tempPath("autopilot-level1-data"), "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json report = e2e::parseReport(r);
  EXPECT_EQ(report["errors"], json::array());

  const std::vector<json> passed = autopilotSamples(report, "Autopilot", "gatesPassed");
  ASSERT_FALSE(passed.empty());
  for (size_t i = 1; i < passed.size(); ++i) EXPECT_GE(passed[i].get<int>(), passed[i - 1].get<int>());
  const int gates = autopilotSamples(report, "Autopilot", "gateCount").at(0).get<int>();
  EXPECT_GT(gates, 10);
  EXPECT_EQ(passed.back().get<int>(), gates);
  EXPECT_GT(passed.back().get<int>(), passed.front().get<int>());
  // Parked in the bay, the level is completed and the bay has taken the bus over.
  EXPECT_EQ(report["state"]["isLevelComplete"], true);
  EXPECT_EQ(report["state"]["starCount"], gates) << "a star for every gate";
  const json state = autopilotSamples(report, "Autopilot", "state").at(0);
  EXPECT_TRUE(state == "parked" || state == "off") << state;
  EXPECT_GE(autopilotSamples(report, "Autopilot", "dialogClicks").at(0).get<int>(), 1);

  const json bus = autopilotSamples(report, kAutopilotBus, "position").at(0);
  const json spot = autopilotSamples(report, kAutopilotSpot, "position").at(0);
  const float across =
      std::hypot(bus[0].get<float>() - spot[0].get<float>(), bus[2].get<float>() - spot[2].get<float>());
  EXPECT_LT(across, 3) << "the bus stands " << across << " m from the bay's middle";
  const float busYaw = autopilotSamples(report, kAutopilotBus, "rotation").at(0)[1].get<float>();
  const float spotYaw = autopilotSamples(report, kAutopilotSpot, "rotation").at(0)[1].get<float>();
  const float askew = std::fabs(std::remainder(busYaw - spotYaw, 360.0f));
  EXPECT_LT(askew, 20) << "the bus faces " << busYaw << ", the bay " << spotYaw;
  EXPECT_LT(autopilotSamples(report, kAutopilotBus, "Speed").at(0).get<float>(), 1);
}

TEST(AutopilotLevel, ASceneWithoutALevelToDriveIsReportedAsAnError) {
  auto r = e2e::runBusline(
      {"--headless", "--scene", "CityTest", "--autopilot", "--seconds", "1", "--report", "-"});
  EXPECT_EQ(r.status, 1);
  const json report = e2e::parseReport(r);
  bool named = false;
  for (const json& e : report["errors"]) {
    named = named || e.get<std::string>().find("--autopilot: the scene 'CityTest' cannot be driven") !=
                         std::string::npos;
  }
  EXPECT_TRUE(named) << report["errors"].dump(2);
}

}  // namespace
}  // namespace busline
