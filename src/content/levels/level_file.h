#pragma once
// A level as data: assets/levels/levelNN.json, read strictly. The format is
// described in docs/levels.md; in short:
//   {"level": 1, "start": {"destination": "Bus Terminal"},
//    "route": ["Hotel", {"point": [120, -40]}],
//    "spots": [{"kind": "parking", "destination": "Town", "directionTest": true}],
//    "gauges": ["fuel"], "hazards": [], "traffic": "mixed", "showObjcOnStart": true}
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/load_context.h"
#include "platform/math/vec.h"

namespace busline {

struct LevelStart {
  std::string destination;           // the bus stands in this destination's bay, facing out of it
  std::optional<bl::Vec3> position;  // or an explicit pose (m)
  float heading = 0;                 // deg, with `position`
};

struct LevelWaypoint {
  std::string destination;        // in front of this destination's bay
  std::optional<bl::Vec2> point;  // or a ground point (x, z in m)
};

enum class SpotKind { Pickup, Fuel, Parking };

struct LevelSpot {
  SpotKind kind = SpotKind::Parking;
  std::string destination;
  bool directionTest = false;  // the bus must stand in the bay facing its way
  std::string objText;         // the objective announced once the spot's sequence is done
  int passengers = 0;          // boarding at a pick-up, leaving at the parking
};

enum class TrafficKind { None, NodePath, Ai, Mixed };

struct LevelFile {
  int level = 0;
  LevelStart start;
  std::vector<LevelWaypoint> route;
  std::vector<LevelSpot> spots;  // in the order the level enables them; the last is the parking
  std::vector<std::string> gauges;
  std::vector<std::string> hazards;
  TrafficKind traffic = TrafficKind::Mixed;
  float trafficDensity = 1;           // share of the traffic's spawn places that get a car, 0..1
  std::vector<std::string> cutScene;  // city camera paths flown before the objective
  bool showObjcOnStart = false;
};

inline constexpr int kMaxPassengers = 40;
const std::vector<std::string>& levelGaugeNames();
const std::vector<std::string>& levelHazardNames();
// The city's camera path names that a cut-scene may fly besides the destinations' approaches.
const std::vector<std::string>& extraCameraPathNames();
const char* spotKindName(SpotKind kind);
const char* trafficKindName(TrafficKind kind);

// Appends every problem to `errors`, each naming `file` and the JSON pointer of the bad value.
LevelFile parseLevelFile(const nlohmann::json& json, const std::string& file,
                         std::vector<bl::LoadError>& errors);

// "assets/levels/level07.json" style names, 1-based.
std::string levelFileName(int levelNum);

// Reads and parses one file; a missing file or broken JSON is an error too.
std::optional<LevelFile> loadLevelFile(const std::string& path, std::vector<bl::LoadError>& errors);

struct LevelFilesCheck {
  int files = 0;
  std::vector<bl::LoadError> errors;
};
// Every level file of `assetsFolder`/levels: each of levels 1..count present,
// each well-formed, no stray files.
LevelFilesCheck checkLevelFiles(const std::string& assetsFolder, int count);

}  // namespace busline
