// The bus alive end to end on the drive test scene: the engine note rises with the speed, the
// visible wheels turn with the distance driven, and skid marks come from a handbrake turn only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace {

using nlohmann::json;

constexpr double kBusAliveSampleEvery = 0.25;  // s
constexpr double kBusAliveWheelRadius = 0.5;   // m, every bus's wheels

json busAliveRun(const std::string& name, std::string script, double seconds,
                 const char* scene = "DriveTest") {
  script += e2e::quit(seconds);
  const std::string file = e2e::tempPath("bus-alive-" + name + ".jsonl");
  e2e::writeFile(file, script);
  auto r = e2e::runBusline({"--headless", "--scene", scene, "--script", file, "--data-dir",
                            e2e::tempPath("bus-alive-data-" + name), "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  json report = e2e::parseReport(r);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  return report;
}

// The samples of one component field, in time order.
std::vector<double> busAliveValues(const json& report, const std::string& field) {
  std::vector<double> values;
  for (const json& s : report["samples"]) {
    if (s["field"] == field) values.push_back(s["value"].get<double>());
  }
  return values;
}

TEST(BusAlive, TheEngineNoteRisesWithTheSpeedAndTheWheelsTurnWithTheDistance) {
  std::string script = e2e::key(0.5, "up", "down");
  for (double t = 1; t <= 7; t += kBusAliveSampleEvery) {
    script += e2e::sample(t, "Bus1", "CarControl", "Speed");
    script += e2e::sample(t, "Bus1/Sounds/Engine", "AudioSource", "pitch");
    script += e2e::sample(t, "Bus1/Wheels/LeftBack", "WheelAlignment", "spunDegrees");
  }
  const json report = busAliveRun("engine", script, 7.1);
  const auto speed = busAliveValues(report, "Speed");
  const auto pitch = busAliveValues(report, "pitch");
  const auto spun = busAliveValues(report, "spunDegrees");
  ASSERT_EQ(speed.size(), pitch.size());
  ASSERT_EQ(speed.size(), spun.size());
  ASSERT_GT(speed.size(), 4u);
  EXPECT_GT(speed.back(), 30) << "km/h";
  double distance = 0;  // m, from the sampled speeds
  for (size_t i = 1; i < speed.size(); ++i) {
    SCOPED_TRACE(i);
    // Above the lowest note the pitch is the speed over 68 km/h, and it never falls while speeding up.
    if (speed[i] / 68 > 0.56) {
      EXPECT_NEAR(pitch[i], speed[i] / 68, 0.02);
    }
    EXPECT_GE(pitch[i], pitch[i - 1] - 1e-6);
    distance += (speed[i] + speed[i - 1]) / 2 / 3.6 * kBusAliveSampleEvery;
  }
  const double turned = (spun.back() - spun.front()) / 360 * 2 * M_PI * kBusAliveWheelRadius;
  EXPECT_NEAR(turned, distance, distance * 0.1) << "m rolled by the visible wheel against m driven";
}

TEST(BusAlive, AHandbrakeTurnLeavesSkidMarksAndAStraightRunNone) {
  struct Case {
    const char* name;
    bool handbrakeTurn;
  };
  for (const Case c : {Case{"straight", false}, Case{"handbrake-turn", true}}) {
    SCOPED_TRACE(c.name);
    std::string script = e2e::key(0.5, "up", "down");
    if (c.handbrakeTurn) script += e2e::key(6.5, "right", "down") + e2e::key(6.6, "space", "down");
    script += e2e::sample(8.5, "Skidmarks", "Skidmarks", "numMarks");
    script += e2e::sample(8.5, "Skidmarks", "Skidmarks", "segments");
    const json report = busAliveRun(c.name, script, 8.6);
    const auto marks = busAliveValues(report, "numMarks");
    const auto segments = busAliveValues(report, "segments");
    ASSERT_EQ(marks.size(), 1u);
    if (c.handbrakeTurn) {
      EXPECT_GT(marks[0], 20);
      EXPECT_GT(segments[0], 5) << "the sliding rear draws strips";
    } else {
      EXPECT_EQ(marks[0], 0);
    }
  }
}

TEST(BusAlive, ThreeSecondsWithTheWheelsInTheAirStartTheRewindHintAndLandingStopsIt) {
  const json start =
      busAliveRun("where", e2e::sample(1, "City", "FallCatcher", "carPosition"), 1.1, "CityTest");
  ASSERT_EQ(start["samples"].size(), 1u);
  const json at = start["samples"][0]["value"];
  // Dropped from 70 m the bus falls for about 3.8 s, then lands on its wheels.
  std::string script = e2e::line(
      1, "\"do\": \"message\", \"path\": \"City\", \"method\": \"PlaceCar\", \"arg\": [" +
             std::to_string(at[0].get<double>()) + ", 70, " + std::to_string(at[2].get<double>()) + "]");
  for (double t : {3.7, 4.3, 10.0}) script += e2e::sample(t, "Bus1", "VehicleOffGroundScript", "hintShown");
  const json report = busAliveRun("off-ground", script, 10.1, "CityTest");
  const json& samples = report["samples"];
  ASSERT_EQ(samples.size(), 3u) << report.dump();
  EXPECT_EQ(samples[0]["value"], false) << "2.7 s in the air";
  EXPECT_EQ(samples[1]["value"], true) << "3.3 s in the air";
  EXPECT_EQ(samples[2]["value"], false) << "back on its wheels";
}

}  // namespace
