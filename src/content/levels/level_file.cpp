/*
 * Turns level JSON into LevelFile values and checks a whole folder of such files. loadLevelFile
 * reads and parses the text, then parseLevelFile walks the sections with one LevelReader, which
 * adds each problem, with the file and the place in it, to the caller's error list. A bad field
 * does not end the reading; it gets a fallback, so one pass can report many mistakes.
 * parseLevelFile therefore returns a level even after errors, and loadLevelFile is the one that
 * throws it away. The name tables serve both directions, checking words from the file and turning
 * kinds back into text.
 */
#include "content/levels/level_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/city/destination_names.h"

namespace busline {

using Json = nlohmann::json;

namespace {

// Reads one level file, collecting errors with their places.
class LevelReader {
 public:
  // Keeps a reference to the caller's list, which must outlive the reader; the file name is its
  // own copy.
  LevelReader(std::string file, std::vector<bl::LoadError>& errors)
      : file_(std::move(file)), errors_(errors) {}

  void error(const std::string& pointer, const std::string& message) {
    errors_.push_back({file_, pointer.empty() ? "/" : pointer, message});
  }

  // Flags keys other than `known` in an object; false when `json` is no object.
  bool object(const Json& json, const std::string& at, std::initializer_list<const char*> known) {
    if (!json.is_object()) {
      error(at, "expected an object");
      return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
      // An unknown key is an error but the known fields are still read, so a misspelt "trafic" is
      // reported at /trafic along with whatever else is wrong.
      const bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
      if (!ok) error(at + "/" + it.key(), "unknown field '" + it.key() + "'");
    }
    return true;
  }

  // Like the other typed readers below, it records the error itself and returns nothing; the
  // caller only picks a fallback, by value_or or by leaving the field's default.
  std::optional<std::string> string(const Json& json, const std::string& at) {
    if (!json.is_string()) {
      error(at, "expected a string");
      return std::nullopt;
    }
    return json.get<std::string>();
  }

  std::optional<float> number(const Json& json, const std::string& at, float low, float high) {
    if (!json.is_number()) {
      error(at, "expected a number");
      return std::nullopt;
    }
    const double v = json.get<double>();
    // Both limits are allowed values. The finite test is needed because NaN compares false with
    // both limits and would pass as in range.
    if (!std::isfinite(v) || v < low || v > high) {
      error(at, "value " + json.dump() + " is out of range (" + trim(low) + " to " + trim(high) + ")");
      return std::nullopt;
    }
    return static_cast<float>(v);
  }

  std::optional<int> integer(const Json& json, const std::string& at, int low, int high) {
    if (!json.is_number_integer()) {
      error(at, "expected a whole number");
      return std::nullopt;
    }
    // Read wide first, so that a number too big for int fails the range test: 4294967297 cut to 32
    // bits would become 1 and be accepted.
    const auto v = json.get<long long>();
    if (v < low || v > high) {
      error(at, "value " + std::to_string(v) + " is out of range (" + std::to_string(low) + " to " +
                    std::to_string(high) + ")");
      return std::nullopt;
    }
    return static_cast<int>(v);
  }

  std::optional<bool> boolean(const Json& json, const std::string& at) {
    if (!json.is_boolean()) {
      error(at, "expected true or false");
      return std::nullopt;
    }
    return json.get<bool>();
  }

  // Gives an empty string after a wrong type or an unknown name, with the error already recorded,
  // so callers store the result as it is.
  std::string destination(const Json& json, const std::string& at) {
    auto name = string(json, at);
    if (!name) return "";
    if (!isDestinationName(*name)) {
      error(at, unknownDestinationMessage(*name));
      return "";
    }
    return *name;
  }

  std::optional<std::vector<float>> numbers(const Json& json, const std::string& at, size_t count,
                                            float limit) {
    if (!json.is_array() || json.size() != count) {
      error(at, "expected " + std::to_string(count) + " numbers");
      return std::nullopt;
    }
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) {
      // Stops at the first bad element, so an array brings one error at most: with a limit of
      // 5000, [10, 0, 6000] as the start's position is reported at /start/position/2.
      auto v = number(json[i], at + "/" + std::to_string(i), -limit, limit);
      if (!v) return std::nullopt;
      out.push_back(*v);
    }
    return out;
  }

  // A list of names, each one of `allowed`, none twice.
  std::vector<std::string> names(const Json& json, const std::string& at,
                                 const std::vector<std::string>& allowed) {
    std::vector<std::string> out;
    if (!json.is_array()) {
      error(at, "expected a list of names");
      return out;
    }
    // Bad entries are skipped and the good ones kept in file order: ["fuel", "fuel"] gives one
    // "fuel" and an error at /gauges/1.
    for (size_t i = 0; i < json.size(); ++i) {
      const std::string place = at + "/" + std::to_string(i);
      auto name = string(json[i], place);
      if (!name) continue;
      if (std::find(allowed.begin(), allowed.end(), *name) == allowed.end()) {
        error(place, "unknown name '" + *name + "'; expected one of: " + joined(allowed));
      } else if (std::find(out.begin(), out.end(), *name) != out.end()) {
        error(place, "'" + *name + "' is listed twice");
      } else {
        out.push_back(*name);
      }
    }
    return out;
  }

  static std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
  }

 private:
  static std::string trim(float v) {
    // A stream writes 5000 as "5000", where std::to_string would give "5000.000000" in the range
    // message.
    std::ostringstream s;
    s << v;
    return s.str();
  }

  std::string file_;
  std::vector<bl::LoadError>& errors_;
};

constexpr float kCityLimit = 5000;  // m, further than any generated city reaches

void readStart(LevelReader& r, const Json& json, LevelStart& start) {
  const std::string at = "/start";
  if (!r.object(json, at, {"destination", "position", "heading"})) return;
  const bool byName = json.contains("destination");
  const bool byPose = json.contains("position");
  // Equal means both or neither were given, and either way the start would be ambiguous or
  // missing.
  if (byName == byPose) {
    r.error(at, "give either \"destination\" or \"position\"");
    return;
  }
  if (byName) {
    start.destination = r.destination(json["destination"], at + "/destination");
    // placeStart takes the bay's heading for a named start, so one given here would have no
    // effect.
    if (json.contains("heading")) r.error(at + "/heading", "a destination's bay gives the heading itself");
    return;
  }
  if (auto p = r.numbers(json["position"], at + "/position", 3, kCityLimit))
    start.position = bl::Vec3{(*p)[0], (*p)[1], (*p)[2]};
  // Read even if the position was refused, so both mistakes show in one pass. Without it the
  // default heading of LevelStart stays.
  if (json.contains("heading")) {
    if (auto h = r.number(json["heading"], at + "/heading", -360, 360)) start.heading = *h;
  }
}

void readRoute(LevelReader& r, const Json& json, std::vector<LevelWaypoint>& route) {
  if (!json.is_array()) {
    r.error("/route", "expected a list of destination names or {\"point\": [x, z]}");
    return;
  }
  for (size_t i = 0; i < json.size(); ++i) {
    const std::string at = "/route/" + std::to_string(i);
    LevelWaypoint w;
    if (json[i].is_string()) {
      w.destination = r.destination(json[i], at);
    } else if (r.object(json[i], at, {"point"})) {
      if (!json[i].contains("point")) {
        r.error(at, "a waypoint needs \"point\"");
        continue;
      }
      if (auto p = r.numbers(json[i]["point"], at + "/point", 2, kCityLimit))
        w.point = bl::Vec2{(*p)[0], (*p)[1]};
    }
    // A waypoint with a refused name or point is still added; its recorded error makes
    // loadLevelFile drop the level. In an accepted file each waypoint thus has either a point or a
    // known destination, which is what placeRoute chooses between.
    route.push_back(w);
  }
}

// Compares with spotKindName, so reading and writing share one spelling. A new kind must be added
// to this list as well, or files that use it are refused.
std::optional<SpotKind> spotKind(const std::string& name) {
  for (SpotKind k : {SpotKind::Pickup, SpotKind::Fuel, SpotKind::Parking}) {
    if (name == spotKindName(k)) return k;
  }
  return std::nullopt;
}

void readSpots(LevelReader& r, const Json& json, std::vector<LevelSpot>& spots) {
  if (!json.is_array() || json.empty()) {
    r.error("/spots", "expected a list of spots ending with the parking");
    return;
  }
  for (size_t i = 0; i < json.size(); ++i) {
    const std::string at = "/spots/" + std::to_string(i);
    const Json& s = json[i];
    if (!r.object(s, at, {"kind", "destination", "directionTest", "objText", "passengers"})) continue;
    LevelSpot spot;
    if (!s.contains("kind") || !s.contains("destination")) {
      r.error(at, "a spot needs \"kind\" and \"destination\"");
      continue;
    }
    if (auto kind = r.string(s["kind"], at + "/kind")) {
      if (auto k = spotKind(*kind)) {
        // After an unknown kind the default of LevelSpot stays, and the test of the parking's
        // place below judges that default.
        spot.kind = *k;
      } else {
        r.error(at + "/kind", "unknown spot kind '" + *kind + "'; expected pickup, fuel or parking");
      }
    }
    spot.destination = r.destination(s["destination"], at + "/destination");
    if (s.contains("directionTest"))
      spot.directionTest = r.boolean(s["directionTest"], at + "/directionTest").value_or(false);
    if (s.contains("objText")) spot.objText = r.string(s["objText"], at + "/objText").value_or("");
    if (s.contains("passengers"))
      spot.passengers = r.integer(s["passengers"], at + "/passengers", 0, kMaxPassengers).value_or(0);
    const bool last = i + 1 == json.size();
    // Being last and being the parking must go together. In [parking, parking] the first entry is
    // not last but is a parking, so it is refused; in [pickup] the only entry is last but no
    // parking, so it is refused too.
    if (last != (spot.kind == SpotKind::Parking)) {
      r.error(at + "/kind",
              last ? "the last spot must be the parking" : "only the last spot may be the parking");
    }
    if (!last && spot.objText.empty())
      r.error(at, "a spot before the parking needs \"objText\" for the next objective");
    spots.push_back(spot);
  }
}

// Works like spotKind: a new traffic kind needs an entry in this list and a case in
// trafficKindName.
std::optional<TrafficKind> trafficKind(const std::string& name) {
  for (TrafficKind k : {TrafficKind::None, TrafficKind::NodePath, TrafficKind::Ai, TrafficKind::Mixed}) {
    if (name == trafficKindName(k)) return k;
  }
  return std::nullopt;
}

std::vector<std::string> cameraPathNames() {
  std::vector<std::string> names(destinationNames().begin(), destinationNames().end());
  // Taking begin and end from two calls works because extraCameraPathNames returns the same static
  // list each time.
  names.insert(names.end(), extraCameraPathNames().begin(), extraCameraPathNames().end());
  return names;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference may be held. A name
// added here is accepted in "gauges" and appears in the reader's error text.
const std::vector<std::string>& levelGaugeNames() {
  static const std::vector<std::string> kNames{"fuel", "health", "timer"};
  return kNames;
}

const std::vector<std::string>& levelHazardNames() {
  static const std::vector<std::string> kNames{"bomb",      "police",   "gangsters", "pedestrians",
                                               "prisoners", "soldiers", "animals"};
  return kNames;
}

const std::vector<std::string>& extraCameraPathNames() {
  static const std::vector<std::string> kNames{"Flyover", "Bomb Bridge", "Prison", "Farm"};
  return kNames;
}

// These words are part of the file format, and level_builder also starts the spot objects' names
// with them, so changing one affects both. The return after the switch covers a value outside the
// enum.
const char* spotKindName(SpotKind kind) {
  switch (kind) {
    case SpotKind::Pickup:
      return "pickup";
    case SpotKind::Fuel:
      return "fuel";
    case SpotKind::Parking:
      return "parking";
  }
  return "parking";
}

// The same words are read from the file and passed on to LevelContent as the level's traffic.
const char* trafficKindName(TrafficKind kind) {
  switch (kind) {
    case TrafficKind::None:
      return "none";
    case TrafficKind::NodePath:
      return "nodePath";
    case TrafficKind::Ai:
      return "ai";
    case TrafficKind::Mixed:
      return "mixed";
  }
  return "mixed";
}

LevelFile parseLevelFile(const Json& json, const std::string& file, std::vector<bl::LoadError>& errors) {
  LevelReader r(file, errors);
  LevelFile level;
  if (!r.object(json, "",
                {"level", "start", "route", "spots", "gauges", "hazards", "traffic", "trafficDensity",
                 "cutScene", "showObjcOnStart"})) {
    return level;
  }
  // Reports each missing field but goes on. The contains tests below are still needed, because
  // operator[] on a const object must not be given an absent key.
  for (const char* required : {"level", "start", "spots"}) {
    if (!json.contains(required)) r.error("", std::string("missing \"") + required + "\"");
  }
  // The fallback 0 lies outside 1 to 99, so it cannot pass for a real level number.
  if (json.contains("level")) level.level = r.integer(json["level"], "/level", 1, 99).value_or(0);
  if (json.contains("start")) readStart(r, json["start"], level.start);
  if (json.contains("route")) readRoute(r, json["route"], level.route);
  if (json.contains("spots")) readSpots(r, json["spots"], level.spots);
  if (json.contains("gauges")) level.gauges = r.names(json["gauges"], "/gauges", levelGaugeNames());
  if (json.contains("hazards")) level.hazards = r.names(json["hazards"], "/hazards", levelHazardNames());
  if (json.contains("traffic")) {
    if (auto name = r.string(json["traffic"], "/traffic")) {
      if (auto k = trafficKind(*name)) {
        level.traffic = *k;
      } else {
        r.error("/traffic", "unknown traffic kind '" + *name + "'; expected none, nodePath, ai or mixed");
      }
    }
  }
  if (json.contains("trafficDensity")) {
    level.trafficDensity = r.number(json["trafficDensity"], "/trafficDensity", 0, 1).value_or(1);
  }
  if (json.contains("cutScene")) level.cutScene = r.names(json["cutScene"], "/cutScene", cameraPathNames());
  if (json.contains("showObjcOnStart"))
    level.showObjcOnStart = r.boolean(json["showObjcOnStart"], "/showObjcOnStart").value_or(false);
  // Without one of the two no objective dialog ever opens.
  if (level.cutScene.empty() == !level.showObjcOnStart) {
    // Reached with neither and also with both. A cutScene whose names were all refused counts as
    // empty, so without showObjcOnStart it brings this error on top of the ones for its names.
    r.error("", "give either a non-empty \"cutScene\" or \"showObjcOnStart\": true");
  }
  return level;
}

// Pads to two digits: 7 gives level07.json and 12 gives level12.json.
std::string levelFileName(int levelNum) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.json", levelNum);
  return name;
}

std::optional<LevelFile> loadLevelFile(const std::string& path, std::vector<bl::LoadError>& errors) {
  std::ifstream in(path);
  if (!in) {
    errors.push_back({path, "/", "cannot be read"});
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json json;
  try {
    // The last two arguments make the parser throw on bad syntax, which the catch turns into an
    // error entry, and let the files hold comments.
    json = Json::parse(text.str(), nullptr, true, true);
  } catch (const Json::exception& e) {
    errors.push_back({path, "/", std::string("not valid JSON: ") + e.what()});
    return std::nullopt;
  }
  // The list may already hold errors of other files, as in checkLevelFiles, so only growth during
  // this parse counts against this level.
  const size_t before = errors.size();
  LevelFile level = parseLevelFile(json, path, errors);
  if (errors.size() != before) return std::nullopt;
  return level;
}

LevelFilesCheck checkLevelFiles(const std::string& assetsFolder, int count) {
  namespace fs = std::filesystem;
  LevelFilesCheck check;
  const fs::path folder = fs::path(assetsFolder) / "levels";
  std::set<std::string> expected;
  for (int n = 1; n <= count; ++n) {
    expected.insert(levelFileName(n));
    const std::string path = (folder / levelFileName(n)).generic_string();
    // Counted before loading, so the total includes files that are absent or broken.
    ++check.files;
    auto level = loadLevelFile(path, check.errors);
    if (level && level->level != n) {
      check.errors.push_back(
          {path, "/level",
           "says level " + std::to_string(level->level) + " in the file of level " + std::to_string(n)});
    }
  }
  // With an error code a missing folder gives an empty loop and not an exception; by then each
  // expected file has been reported as unreadable.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Whatever else lies in the folder is reported, subfolders included: with a count of 13, a
    // level14.json is an error.
    if (!expected.count(name)) {
      check.errors.push_back({entry.path().generic_string(), "/",
                              "not a level file (levels are level01.json to " + levelFileName(count) + ")"});
    }
  }
  return check;
}

}  // namespace busline
