/*
 * Stores a recorded run as a JSON file, one for each level and mode, and reads it back. Writing
 * rounds the poses, fills a temporary file and renames it into place. Reading checks the header,
 * the times and then each pose, and hands over the track only when everything has passed;
 * otherwise it gives the reason as text. Both sides share the format name, version, mode names and
 * the order of the seven pose numbers, so a change to one needs the same change to the other.
 */
#include "ghost/ghost_file.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace busline {

namespace {

constexpr const char* kFormat = "busline ghost";
// Compared for equality on reading, so raising it makes files with the old number refused.
constexpr int kVersion = 1;
constexpr float kMinInterval = 0.01f;  // s
constexpr float kMaxInterval = 10.0f;  // s
constexpr size_t kMaxPoses = 200000;   // over five hours at 0.1 s: more is not a run of ours

// Millimetres and four decimals of a rotation are finer than the eye can tell, and keep the file small.
double rounded(float v, double scale) {
  // With scale 1000, 12.34567 becomes 12346 / 1000 = 12.346. Working in double keeps the JSON text
  // short; a float widened afterwards would print many more digits.
  return std::round(static_cast<double>(v) * scale) / scale;
}

const char* modeName(bool easyMode) {
  return easyMode ? "easy" : "pro";
}

std::string quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// "" when absent or not a string: a damaged file must not throw.
std::string stringField(const nlohmann::json& doc, const char* key) {
  const auto it = doc.find(key);
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Expects x, y, z and then the rotation's x, y, z, w. `pose` is written only after all checks, so
// a refused entry leaves it as it was.
bool readPose(const nlohmann::json& entry, Pose& pose) {
  if (!entry.is_array() || entry.size() != 7) return false;
  float v[7];
  for (size_t i = 0; i < 7; ++i) {
    if (!entry[i].is_number()) return false;
    v[i] = entry[i].get<float>();
    // A JSON number can fit a double but not a float, such as 1e39.
    if (!std::isfinite(v[i])) return false;
  }
  const float norm = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5] + v[6] * v[6]);
  // Stored rotations are rounded, so their length is slightly off 1 and is corrected below: (0,
  // 0.6, 0, 0.6) has length about 0.85 and becomes about 0.707 in both places. Lengths far from 1
  // are refused, which also rules out dividing by zero.
  if (norm < 0.5f || norm > 1.5f) return false;
  pose.position = {v[0], v[1], v[2]};
  pose.rotation = {v[3] / norm, v[4] / norm, v[5] / norm, v[6] / norm};
  return true;
}

}  // namespace

// Level 3 in easy mode gives ghosts/level03-easy.json. Only the path is built; writeGhost makes
// the folder.
std::filesystem::path ghostFile(const std::filesystem::path& dataFolder, int levelNum, bool easyMode) {
  char name[40];
  std::snprintf(name, sizeof name, "level%02d-%s.json", levelNum, modeName(easyMode));
  return dataFolder / "ghosts" / name;
}

std::string writeGhost(const std::filesystem::path& file, int levelNum, bool easyMode,
                       const PoseTrack& track) {
  nlohmann::json poses = nlohmann::json::array();
  for (const Pose& p : track.samples) {
    poses.push_back({rounded(p.position.x, 1e3), rounded(p.position.y, 1e3), rounded(p.position.z, 1e3),
                     rounded(p.rotation.x, 1e4), rounded(p.rotation.y, 1e4), rounded(p.rotation.z, 1e4),
                     rounded(p.rotation.w, 1e4)});
  }
  const nlohmann::json doc = {{"format", kFormat},
                              {"version", kVersion},
                              {"level", levelNum},
                              {"mode", modeName(easyMode)},
                              {"seconds", rounded(track.runSeconds, 1e3)},
                              {"interval", rounded(track.interval, 1e6)},
                              {"poses", std::move(poses)}};
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return "cannot make the folder " + quoted(file.parent_path()) + ": " + ec.message();
  // Kept in the same folder as the target, so the rename stays within one directory.
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc.dump();
    out.flush();
    // The flush comes first so that a failed write, such as on a full disk, shows here and the old
    // file is not replaced.
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return "cannot write " + quoted(temp);
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // A separate code keeps the rename's error for the message below.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return "cannot rename " + quoted(temp) + " over " + quoted(file) + ": " + ec.message();
  }
  return "";
}

GhostRead readGhost(const std::filesystem::path& file, int levelNum, bool easyMode) {
  GhostRead result;
  std::error_code ec;
  // Returns with neither a track nor a problem, so the caller can tell an absent file from a
  // refused one.
  if (!std::filesystem::exists(file, ec)) return result;
  auto refuse = [&](const std::string& why) {
    result.problem = "the ghost file " + quoted(file) + " is ignored: " + why;
    return result;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse("it cannot be opened");
  // The last two arguments turn exceptions off and allow comments; bad syntax gives a discarded
  // value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) return refuse("it is not a JSON object");
  if (stringField(doc, "format") != kFormat) return refuse("it is not a ghost file");
  // The presence and type tests must stay ahead of get, which throws on a wrong type such as a
  // string.
  if (!doc.contains("version") || !doc["version"].is_number_integer() ||
      doc["version"].get<int>() != kVersion)
    return refuse("its version is not " + std::to_string(kVersion));
  // Checks the content, not the file name, so a ghost copied to another level's name is refused.
  if (!doc.contains("level") || !doc["level"].is_number_integer() || doc["level"].get<int>() != levelNum ||
      stringField(doc, "mode") != modeName(easyMode))
    return refuse("it is of another level or mode");
  PoseTrack track;
  const auto seconds = doc.find("seconds");
  const auto interval = doc.find("interval");
  if (seconds == doc.end() || !seconds->is_number() || !(seconds->get<float>() > 0) ||
      !std::isfinite(seconds->get<float>()))
    return refuse("'seconds' is not a time above 0");
  // The negated comparisons would refuse NaN too.
  if (interval == doc.end() || !interval->is_number() || !(interval->get<float>() >= kMinInterval) ||
      !(interval->get<float>() <= kMaxInterval))
    return refuse("'interval' is not between 0.01 and 10 s");
  track.runSeconds = seconds->get<float>();
  track.interval = interval->get<float>();
  const auto poses = doc.find("poses");
  // The size is limited before the resize below, so a huge list cannot claim memory for its poses.
  // An accepted track has at least one pose.
  if (poses == doc.end() || !poses->is_array() || poses->empty() || poses->size() > kMaxPoses)
    return refuse("'poses' is not a list of 1 to " + std::to_string(kMaxPoses) + " poses");
  track.samples.resize(poses->size());
  for (size_t i = 0; i < poses->size(); ++i) {
    if (!readPose((*poses)[i], track.samples[i]))
      return refuse("pose " + std::to_string(i) + " is not 7 finite numbers with a unit rotation");
  }
  // Set only here, so a result never holds both a track and a problem.
  result.track = std::move(track);
  return result;
}

}  // namespace busline
