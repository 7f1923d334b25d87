// Failing the real levels for the reasons their own content brings: the farm's
// cow on the country-road level, the fuel bay level's gauge that empties over
// time, and the tank that empties while the bus is driven. Each ends on the
// level-failed screen with its reason, and sends the failure's analytics event,
// the interstitial and the banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "run_executable.h"
#include "script_lines.h"

namespace busline {
namespace {

using json = nlohmann::json;

const char* const kFailuresOk = "Canvas/ObjectiveDialog/Dialog/OK";
const char* const kFailuresScreen = "Canvas/LevelFailed";

// The first frame at which the ad simulation recorded this event of this format, or -1.
double levelFailuresAdEventAt(const json& report, const std::string& sdk, const std::string& event) {
  for (const json& e : report["adEvents"]) {
    if (e["sdk"] == sdk && e["event"] == event) return e["t"].get<double>();
  }
  return -1;
}

bool levelFailuresLogged(const json& report, const std::string& event) {
  const json& events = report["analyticsEvents"];
  return std::find(events.begin(), events.end(), event) != events.end();
}

// Out of the opening, with the bus handed over at `handOver` s.
std::string levelFailuresStart(bool cutScene, double handOver) {
  // A level that opens with a fly-over shows its skip button after 2.3 s.
  std::string s = cutScene ? e2e::click(3, "Cut Scene/Canvas/Skip") : "";
  return s + e2e::click(handOver, kFailuresOk);
}

std::string levelFailuresMessage(double t, const std::string& path, const std::string& method,
                                 const std::string& arg) {
  return e2e::line(
      t, "\"do\": \"message\", \"path\": \"" + path + "\", \"method\": \"" + method + "\", \"arg\": " + arg);
}

TEST(LevelFailures, EachLevelsOwnHazardFailsItWithItsReasonItsScreenAndItsEvents) {
  struct Case {
    const char* name;
    int level;
    bool cutScene;
    double handOver;      // s: the objective dialog's OK
    std::string provoke;  // script lines from the hand-over on
    double provokedAt;    // s: nothing has failed before this
    double screenBy;      // s: the level-failed screen is up
    const char* reason;
  };
  const Case cases[] = {
      // The farm lies beside the country road: the bus set down facing a cow and driven ahead.
      {"animal", 4, true, 6.5,
       levelFailuresMessage(6.6, "City", "PlaceCar", "[1625.5, 0, 160]") +
           levelFailuresMessage(6.6, "City", "FaceCar", "0") + e2e::key(7.5, "up", "down"),
       7.5, 16, "You killed an Animal"},
      // The timed gauge given a one-second tank (as a fuel bay would with a longer one): dry 2 s after
      // the refill restarts it, the screen 2 s after that.
      {"fuel bay gauge", 5, false, 7.6,
       e2e::message(8, "Levels/Level5/Fuel", "Stop") +
           levelFailuresMessage(8, "Levels/Level5/Fuel", "RefillFuel", "1.0"),
       10.5, 14, "You ran out of fuel"},
      // The drive-time tank all but empty: dry within the next frames, the screen at once.
      {"drive-time tank", 12, false, 7.6,
       levelFailuresMessage(8, "Levels/Level12/Fuel", "SetFuelLeft", "0.0005"), 8, 11, "You ran out of fuel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = levelFailuresStart(c.cutScene, c.handOver) + c.provoke;
    script += e2e::sample(c.provokedAt, kFailuresScreen, "Object", "activeSelf");
    script += e2e::sample(c.screenBy, kFailuresScreen, "Object", "activeSelf");
    for (const char* path : {"Canvas/HUD", "Canvas/WatchVideo"})
      script += e2e::sample(c.screenBy, path, "Object", "activeSelf");
    script += e2e::sample(c.screenBy, "Canvas/LevelFailed/Dialog/Reason", "Text", "text");
    script += e2e::sample(c.screenBy, "Canvas/LevelFailed/Dialog/LevelText", "Text", "text");
    script += e2e::quit(c.screenBy + 0.1);
    std::string name = std::string("level-failures-") + c.name;
    std::replace(name.begin(), name.end(), ' ', '-');
    const json report = e2e::runLevelScript(name, c.level, script);

    EXPECT_EQ(report["state"]["isLevelFail"], true);
    EXPECT_EQ(report["state"]["levelFailedText"], c.reason);
    EXPECT_EQ(e2e::sampleAt(report, kFailuresScreen, "activeSelf", c.provokedAt), false);
    EXPECT_EQ(e2e::sampleAt(report, kFailuresScreen, "activeSelf", c.screenBy), true);
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/HUD", "activeSelf", c.screenBy), false);
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/WatchVideo", "activeSelf", c.screenBy), false)
        << "no rewind offer";
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed/Dialog/Reason", "text", c.screenBy), c.reason);
    EXPECT_EQ(e2e::sampleAt(report, "Canvas/LevelFailed/Dialog/LevelText", "text", c.screenBy),
              "Level " + std::to_string(c.level));
    EXPECT_TRUE(levelFailuresLogged(report, "Level_" + std::to_string(c.level) + "_Failed"))
        << report["analyticsEvents"].dump();
    const double interstitial = levelFailuresAdEventAt(report, "interstitial", "opening");
    EXPECT_GT(interstitial, c.provokedAt) << "the screen asks for its interstitial";
    EXPECT_LE(interstitial, c.screenBy);
    EXPECT_EQ(levelFailuresAdEventAt(report, "banner", "show"), interstitial) << "and the banner with it";
  }
}

}  // namespace
}  // namespace busline
