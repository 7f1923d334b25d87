// Every level driven by the autopilot from the objective dialog to the
// level-complete screen, headless, in traffic; and what the run saved,
// read back from the progress file it left behind. Level 3 is also followed
// through its pick-up at the Hotel. One test per level, so that they run side
// by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_executable.h"
#include "e2e/script_lines.h"

namespace busline {
namespace {

using json = nlohmann::json;

constexpr const char* kAutopilotLevelsScreen = "Canvas/LevelComplete";
constexpr const char* kAutopilotLevelsPickSpot = "Levels/Level3/Spots/pickup Hotel/SpotGroup/PickSpot";
constexpr const char* kAutopilotLevelsObjective = "Canvas/ObjectiveDialog/Dialog/ObjText";

struct AutopilotLevelCase {
  int level;
  double seconds;  // game time the level must be completed within
  int coins;       // paid for completing it on a first install
  bool dropsOff;   // passengers get off at the end
};

// Within about twice the autopilot's own time (docs/levels.md has it per level).
const AutopilotLevelCase kAutopilotLevelCases[] = {
    {1, 400, 500, false},  {2, 400, 600, true},   {3, 540, 900, true},   {4, 500, 1000, true},
    {5, 500, 1000, false}, {6, 700, 1200, true},  {7, 600, 1500, true},  {8, 600, 1500, true},
    {9, 150, 1500, false}, {10, 600, 1500, true}, {11, 600, 1000, true}, {12, 700, 1000, true},
    {13, 800, 1000, true},
};

// Names the case in test listings.
void PrintTo(const AutopilotLevelCase& c, std::ostream* out) {
  *out << "level " << c.level;
}

// The level whose pick-up is followed closely.
constexpr int kPickupLevel = 3;
// The gangsters' level, followed through the alley to the parking.
constexpr int kGangstersLevel = 10;
constexpr const char* kAutopilotLevelsGangsters = "Levels/Level10/Gangster Alley/Gangsters";
constexpr const char* kAutopilotLevelsHealth = "Canvas/VehicleHealth/Panel/Fill";

struct AutopilotLevelsRun {
  json report;
  json saved;  // the values of the saved progress file
};

// Boarding at the Hotel comes some 290 s in: watched closely from well before to well after.
constexpr double kPickupWatchFrom = 240, kPickupWatchTo = 340, kPickupWatchStep = 0.25;

std::string autopilotLevelsScript(const AutopilotLevelCase& c) {
  const double end = c.seconds - 0.5;
  std::string script = e2e::sample(end, kAutopilotLevelsScreen, "Object", "activeSelf");
  script += e2e::sample(end, "Autopilot", "Autopilot", "gateCount");
  script += e2e::sample(end, "Bus1/PassengersSpawner", "PassengerSpawnerScript", "indexArray");
  if (c.level == kPickupLevel) {
    for (double t = kPickupWatchFrom; t < kPickupWatchTo; t += kPickupWatchStep) {
      script += e2e::sample(t, kAutopilotLevelsPickSpot, "PickSpotColliderScript", "fillAmount");
      script += e2e::sample(t, "Bus1/Door", "Transform", "localRotation");
      script += e2e::sample(t, "Bus1", "RigidBody", "isKinematic");
      script += e2e::sample(t, kAutopilotLevelsObjective, "Text", "text");
    }
  }
  if (c.level == kGangstersLevel) {
    for (double t = 1; t < end; t += 1) {
      script += e2e::sample(t, kAutopilotLevelsHealth, "Image", "fillAmount");
      script += e2e::sample(t, kAutopilotLevelsGangsters, "GangstersScript", "gangstersLeft");
      script += e2e::sample(t, kAutopilotLevelsGangsters, "GangstersScript", "parkingShown");
      script += e2e::sample(t, kAutopilotLevelsObjective, "Text", "text");
    }
  }
  return script;
}

AutopilotLevelsRun autopilotLevelsRun(const AutopilotLevelCase& c) {
  const std::string name = "autopilot-levels-" + std::to_string(c.level);
  const std::string file = e2e::tempPath(name + ".jsonl");
  const std::string data = e2e::tempPath(name + "-data");
  std::filesystem::remove_all(data);
  e2e::writeFile(file, autopilotLevelsScript(c));
  auto r = e2e::runBusline({"--headless", "--scene", "Level", "--level", std::to_string(c.level),
                            "--autopilot", "--seconds", std::to_string(c.seconds), "--script", file,
                            "--data-dir", data, "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  AutopilotLevelsRun run;
  run.report = e2e::parseReport(r);
  std::ifstream saved(std::filesystem::path(data) / "progress.json");
  if (saved) run.saved = json::parse(saved, nullptr, false)["values"];
  return run;
}

// The samples of one field in time order, with their times.
std::vector<std::pair<double, json>> autopilotLevelsSeries(const json& report, const std::string& path,
                                                           const std::string& field) {
  std::vector<std::pair<double, json>> values;
  for (const json& s : report["samples"]) {
    if (s["path"] == path && s["field"] == field) values.emplace_back(s["t"].get<double>(), s["value"]);
  }
  return values;
}

json autopilotLevelsLast(const json& report, const std::string& path, const std::string& field) {
  auto series = autopilotLevelsSeries(report, path, field);
  if (series.empty()) {
    ADD_FAILURE() << "no sample of " << path << " " << field;
    return {};
  }
  return series.back().second;
}

void expectPickUp(const json& report) {
  const auto fill = autopilotLevelsSeries(report, kAutopilotLevelsPickSpot, "fillAmount");
  const auto door = autopilotLevelsSeries(report, "Bus1/Door", "localRotation");
  const auto kinematic = autopilotLevelsSeries(report, "Bus1", "isKinematic");
  const auto objective = autopilotLevelsSeries(report, kAutopilotLevelsObjective, "text");
  ASSERT_EQ(fill.size(), door.size());
  ASSERT_EQ(fill.size(), kinematic.size());
  ASSERT_EQ(fill.size(), objective.size());
  // The bar fills up once the bus stands in the bay: some samples part-way, each above the one before.
  size_t firstPartial = fill.size(), lastPartial = 0;
  for (size_t i = 0; i < fill.size(); ++i) {
    const float f = fill[i].second.get<float>();
    if (f > 0.05f && f < 0.95f) {
      if (firstPartial == fill.size()) firstPartial = i;
      lastPartial = i;
    }
  }
  ASSERT_LT(firstPartial, fill.size()) << "the filler never ran";
  EXPECT_GT(fill[lastPartial].second.get<float>(), fill[firstPartial].second.get<float>() + 0.3f);
  for (size_t i = firstPartial + 1; i <= lastPartial; ++i)
    EXPECT_GE(fill[i].second.get<float>(), fill[i - 1].second.get<float>()) << "at " << fill[i].first << " s";

  // Then the door opens with the bus held by the game, and only after that the next leg is typed.
  size_t doorOpen = door.size();
  for (size_t i = lastPartial; i < door.size() && doorOpen == door.size(); ++i) {
    const float y = std::remainder(door[i].second[1].get<float>(), 360.0f);
    if (std::fabs(y - 90) < 1) doorOpen = i;
  }
  ASSERT_LT(doorOpen, door.size()) << "the door never opened after the fill";
  EXPECT_EQ(kinematic[doorOpen].second, true) << "the bus is the game's while the passengers board";
  EXPECT_NE(objective[doorOpen].second, "Take the Passengers to Bus Terminal");
  bool typed = false, handedBack = false;
  for (size_t i = doorOpen; i < objective.size(); ++i) {
    typed = typed || objective[i].second == "Take the Passengers to Bus Terminal";
    handedBack = handedBack || (typed && kinematic[i].second == false);
  }
  EXPECT_TRUE(typed) << "the next objective is typed in the dialog";
  EXPECT_TRUE(handedBack) << "the bus is given back after the objective";
}

// Shot at in the alley, the bus runs every gangster over; only then, and after the pick-up, is
// the bay shown, once.
void expectGangstersRunOver(const json& report) {
  const auto health = autopilotLevelsSeries(report, kAutopilotLevelsHealth, "fillAmount");
  const auto left = autopilotLevelsSeries(report, kAutopilotLevelsGangsters, "gangstersLeft");
  const auto shown = autopilotLevelsSeries(report, kAutopilotLevelsGangsters, "parkingShown");
  const auto objective = autopilotLevelsSeries(report, kAutopilotLevelsObjective, "text");
  ASSERT_FALSE(health.empty());
  ASSERT_EQ(left.size(), shown.size());
  float lowest = 1;
  for (const auto& h : health) lowest = std::min(lowest, h.second.get<float>());
  EXPECT_LT(lowest, health.front().second.get<float>()) << "the gangsters' shots lower the health";
  EXPECT_GT(left.front().second.get<int>(), 0);
  EXPECT_EQ(left.back().second.get<int>(), 0) << "every gangster is run over";
  int turnedOn = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    const bool on = shown[i].second.get<bool>(), before = i > 0 && shown[i - 1].second.get<bool>();
    if (on && !before) ++turnedOn;
    if (on) {
      EXPECT_EQ(left[i].second.get<int>(), 0) << "the bay shows only after the last gangster";
    }
  }
  EXPECT_EQ(turnedOn, 1);
  // Run over on the way to the pick-up, the gangsters leave the bay to be announced by it.
  bool told = false;
  for (const auto& o : objective) told = told || o.second == "Drop the workers at Pizza shop!";
  EXPECT_TRUE(told);
}

class AutopilotLevels : public testing::TestWithParam<AutopilotLevelCase> {};

TEST_P(AutopilotLevels, IsCompletedAndSaved) {
  const AutopilotLevelCase& c = GetParam();
  const AutopilotLevelsRun run = autopilotLevelsRun(c);
  const json& report = run.report;
  EXPECT_EQ(report["errors"], json::array());
  EXPECT_EQ(report["state"]["isLevelComplete"], true);
  EXPECT_EQ(report["state"]["isLevelFail"], false) << report["state"]["levelFailedText"];
  EXPECT_EQ(autopilotLevelsLast(report, kAutopilotLevelsScreen, "activeSelf"), true);
  const std::string completed = "Level_" + std::to_string(c.level) + "_Completed";
  EXPECT_NE(report["analyticsEvents"].dump().find(completed), std::string::npos);
  const int gates = autopilotLevelsLast(report, "Autopilot", "gateCount").get<int>();
  EXPECT_EQ(report["state"]["starCount"], gates) << "a star for every gate";

  // Read back from the file: a first install completing this level.
  ASSERT_TRUE(run.saved.is_object()) << "no saved progress";
  EXPECT_EQ(run.saved["Money"], c.coins);
  const int stars = run.saved.value("Level" + std::to_string(c.level) + "Stars", 0);
  EXPECT_GE(stars, 1);
  EXPECT_LE(stars, 3);
  EXPECT_EQ(run.saved["Medals"], gates) << "every gate's star is a medal";
  EXPECT_EQ(run.saved["Unlocked Levels"], c.level + 1);

  const json leftBy = autopilotLevelsLast(report, "Bus1/PassengersSpawner", "indexArray");
  EXPECT_EQ(leftBy.is_array() && !leftBy.empty(), c.dropsOff) << "passengers out of the door: " << leftBy;
  if (c.level == kPickupLevel) expectPickUp(report);
  if (c.level == kGangstersLevel) expectGangstersRunOver(report);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevels, testing::ValuesIn(kAutopilotLevelCases),
                         [](const testing::TestParamInfo<AutopilotLevelCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace busline
