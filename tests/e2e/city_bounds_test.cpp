// The city holds the bus end to end: the headless game on the city test scene,
// the bus placed facing the river or the map's edge and driven at them with the
// keyboard, its position sampled as it goes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/city/city_model.h"
#include "e2e/run_executable.h"

namespace {

using nlohmann::json;
using namespace busline;

constexpr double kDriveFrom = 0.6, kDriveTo = 9.0;  // s, the accelerator held down
constexpr double kSampleEvery = 0.25;               // s

// The city of the test scene.
const CityModel& sceneCity() {
  // Generated on the first call and then reused. The seed and start must match those of the
  // CityTest scene, or the coordinates worked out from this model would not fit the city the bus
  // drives in.
  static const CityModel city = [] {
    CityParams p;
    p.seed = 7;
    p.start = "Bus Terminal";
    return generateCity(p);
  }();
  return city;
}

// Takes a vector written either as a three-element array or as an object with x, y and z.
bl::Vec3 toVec3(const json& v) {
  if (v.is_array()) return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return {v["x"].get<float>(), v["y"].get<float>(), v["z"].get<float>()};
}

// The heading must be a whole number of degrees: 180 is streamed as "180" and the suffix makes it
// 180.0, while 22.5 would become 22.5.0, which is not valid JSON.
std::string driveScript(bl::Vec3 at, float heading) {
  std::ostringstream s;
  s << "{\"t\": 0.3, \"do\": \"message\", \"path\": \"City\", \"method\": \"PlaceCar\", \"arg\": [" << at.x
    << ", " << at.y << ", " << at.z << "]}\n";
  s << "{\"t\": 0.3, \"do\": \"message\", \"path\": \"City\", \"method\": \"FaceCar\", \"arg\": " << heading
    << ".0}\n";
  s << "{\"t\": " << kDriveFrom << ", \"do\": \"key\", \"key\": \"up\", \"state\": \"down\"}\n";
  // The small margin keeps rounding in the repeated addition from dropping a sample that falls
  // right on the end time. With the present values the last one is at 8.85 s, while the key is
  // still down.
  for (double t = kDriveFrom; t <= kDriveTo + 1e-6; t += kSampleEvery) {
    s << "{\"t\": " << t
      << ", \"do\": \"sample\", \"path\": \"City\", \"component\": \"FallCatcher\", \"field\": "
         "\"carPosition\"}\n";
  }
  s << "{\"t\": " << kDriveTo << ", \"do\": \"key\", \"key\": \"up\", \"state\": \"up\"}\n";
  s << "{\"t\": " << kDriveTo + 0.1 << ", \"do\": \"quit\"}\n";
  return s.str();
}

json runCity(const std::string& name, const std::string& script) {
  const std::string file = e2e::tempPath("city-bounds-" + name + ".jsonl");
  e2e::writeFile(file, script);
  auto r = e2e::runBusline({"--headless", "--scene", "CityTest", "--script", file, "--data-dir",
                            e2e::tempPath("city-bounds-data-" + name), "--report", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  // A failed run may have printed no JSON, and parsing that would throw. The empty object lets
  // callers that read the samples with a default see an empty list instead.
  if (r.status != 0) return json::object();
  const json report = json::parse(r.out);
  EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
  return report;
}

std::vector<bl::Vec3> driveAndSample(const std::string& name, bl::Vec3 at, float heading) {
  const json report = runCity(name, driveScript(at, heading));
  std::vector<bl::Vec3> out;
  for (const json& s : report.value("samples", json::array())) out.push_back(toVec3(s["value"]));
  return out;
}

// A stretch of the northern river bank with nothing solid between the road and the water.
float openBankX(const CityModel& m) {
  // Tries x every 10 m and takes the first that is over 40 m from each bridge deck's centre and
  // has no prop within 6 m to either side, from just past the bank to 30 m inland. That strip
  // covers the bus's start 25 m inland. A prop's position is a ground-plane pair, so its y is
  // compared with the river's z.
  const River& r = m.landmarks.river;
  for (float x = -600; x < 600; x += 10) {
    bool clear = true;
    for (const BridgeDeck& d : m.landmarks.bridges) clear &= std::fabs(d.deck.center.x - x) > 40;
    for (const Prop& p : m.props) {
      if (std::fabs(p.position.x - x) < 6 && p.position.y > r.north - 1 && p.position.y < r.north + 30)
        clear = false;
    }
    if (clear) return x;
  }
  return 0;
}

TEST(CityBounds, DrivenOffTheRiverBankTheBusStopsInTheRiverAboveItsBed) {
  const CityModel& m = sceneCity();
  const River& r = m.landmarks.river;
  const float x = openBankX(m);
  // Heading 180 points towards smaller z, from the northern bank to the water.
  const auto samples = driveAndSample("river", {x, kGrassHeight, r.north + 25}, 180);
  // 8.4 s over 0.25 s is 33.6, cut to 33, plus the sample at the start: 34. A full count shows
  // that the run was sampled to its end.
  ASSERT_EQ(samples.size(), static_cast<size_t>((kDriveTo - kDriveFrom) / kSampleEvery) + 1);
  for (const bl::Vec3& p : samples) {
    EXPECT_GT(p.y, r.bedLevel - 0.5f) << "never under the river bed";
    EXPECT_GT(p.z, r.south) << "never through the far bank";
  }
  // The fifth sample from the end is four steps, or 1 s, before the last. The accelerator is held
  // throughout that second, so moving under 1.5 m means the bus is stuck, not coasting.
  const bl::Vec3 last = samples.back(), before = samples[samples.size() - 5];
  EXPECT_LT(last.z, r.north) << "the bus went into the river";
  EXPECT_LT(bl::length(last - before), 1.5f) << "and has come to rest there";
}

TEST(CityBounds, DrivenAtTheMapEdgeTheBusStaysInsideOnTheGround) {
  const CityModel& m = sceneCity();
  // Heading 270 points towards smaller x, at an edge 80 m away.
  const auto samples = driveAndSample("edge", {m.extentMin.x + 80, kGrassHeight, 200}, 270);
  ASSERT_FALSE(samples.empty());
  for (const bl::Vec3& p : samples) {
    EXPECT_GT(p.x, m.extentMin.x - 1) << "inside the hedge round the map";
    EXPECT_GT(p.y, kGrassHeight - 0.5f) << "on the ground, not under it";
  }
  // A bus that never moved would pass the checks above, so this asks for at least 60 m of the 80 m
  // to be covered.
  EXPECT_LT(samples.back().x, m.extentMin.x + 20) << "it did drive up to the edge";
}

// As through a hole in the ground: the bus put far below the city is caught and set
// back on a road, with a warning, never an error.
TEST(CityBounds, ABusBelowTheGroundIsPutBackOnTheRoad) {
  std::ostringstream script;
  script << "{\"t\": 0.3, \"do\": \"message\", \"path\": \"City\", \"method\": \"PlaceCar\", \"arg\": [100, "
            "-40, 100]}\n";
  // The first sample comes before the bus is moved at 0.3 s and gives the starting count; the
  // second leaves 1.2 s for the catch.
  for (double t : {0.2, 1.5}) {
    script << "{\"t\": " << t
           << ", \"do\": \"sample\", \"path\": \"City\", \"component\": \"FallCatcher\", \"field\": "
              "\"recoveries\"}\n";
  }
  script << "{\"t\": 1.5, \"do\": \"sample\", \"path\": \"City\", \"component\": \"FallCatcher\", \"field\": "
            "\"carPosition\"}\n";
  script << "{\"t\": 1.6, \"do\": \"quit\"}\n";
  const json report = runCity("fall", script.str());
  ASSERT_EQ(report.value("samples", json::array()).size(), 3u) << report.dump();
  // No recovery before the drop and exactly one after it, so the bus is not caught again once it
  // is back on the road.
  EXPECT_EQ(report["samples"][0]["value"], 0);
  EXPECT_EQ(report["samples"][1]["value"], 1);
  const bl::Vec3 p = toVec3(report["samples"][2]["value"]);
  EXPECT_NEAR(p.y, kRoadHeight, 0.5f) << "standing on the road";
  // The run helper has already checked that the error list is empty, so finding the text here
  // shows the fall was logged as a warning only.
  const std::string warnings = report["warnings"].dump();
  EXPECT_NE(warnings.find("fell below the ground"), std::string::npos) << warnings;
}

}  // namespace
