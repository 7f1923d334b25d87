/*
 * Turns a Replay into one block of bytes and back, and moves that block to and from disk. The
 * block is a magic text, the format number, a sized JSON header, then counted arrays of steps,
 * poses and frame-time runs, and last a checksum. encodeReplay and decodeReplay must agree byte
 * for byte, as headerOf and readHeader must field by field, so a change to one side needs the
 * other and a new kReplayFormat. Decoding checks sizes first, then the checksum, then the values,
 * and hands over a Replay only when all of these have passed.
 */
#include "playback/replay_file.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/app/state_hash.h"

namespace busline {

using Json = nlohmann::json;

namespace {

constexpr char kMagic[8] = {'B', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr size_t kStepBytes = 9;       // motor f32, steer f32, flags u8
constexpr size_t kPoseBytes = 28;      // position 3 f32, rotation 4 f32
constexpr size_t kFrameRunBytes = 12;  // count u32, frame time f64
constexpr size_t kChecksumBytes = 8;   // FNV-1a 64 of everything before it
constexpr uint8_t kHandbrakeBit = 1;
constexpr uint8_t kReverseGearBit = 2;

// Least significant byte first whatever the machine: 258 is written as the bytes 2, 1, 0, 0.
void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// The caller must have made sure that four bytes lie at `at`.
uint32_t getU32(const std::string& in, size_t at) {
  uint32_t v = 0;
  // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended into the
  // higher bytes.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}
uint64_t getU64(const std::string& in, size_t at) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

uint64_t checksumOf(const std::string& bytes, size_t length) {
  bl::StateHasher h;
  h.addBytes(bytes.data(), length);
  return h.value();
}

// readHeader compares against these same words, so a new kind needs a name here and a branch
// there.
const char* kindName(ReplayEvent::Kind kind) {
  return kind == ReplayEvent::Kind::Click ? "click" : "startTimer";
}

Json headerOf(const Replay& r) {
  Json events = Json::array();
  for (const ReplayEvent& e : r.events) {
    Json entry = {{"do", kindName(e.kind)}, {"frame", e.frame}, {"step", e.step}};
    if (e.kind == ReplayEvent::Kind::Click) entry["path"] = e.path;
    // Written only when true, since readHeader takes a missing field as false.
    if (e.beforeFrame) entry["beforeFrame"] = true;
    events.push_back(entry);
  }
  // The random state goes in as text, and readHeader takes back nothing but sixteen lowercase
  // hexadecimal digits.
  Json header = {{"gameVersion", r.gameVersion},
                 {"scene", r.scene},
                 {"seed", r.seed},
                 {"randomState", bl::hashText(r.randomState)},
                 {"fixedDt", r.fixedDt},
                 {"frames", r.frames},
                 {"flags", r.flags},
                 {"savedKeys", r.savedKeys},
                 {"runOverrides", r.runOverrides},
                 {"completed", r.completed},
                 {"levelSeconds", r.levelSeconds},
                 {"events", events}};
  header["poseEverySteps"] = kPoseEverySteps;
  header["clock"] = {{"time", r.clock.time},
                     {"fixedTime", r.clock.fixedTime},
                     {"unscaledTime", r.clock.unscaledTime},
                     {"physicsAccumulator", r.clock.physicsAccumulator},
                     {"smoothDeltaTime", r.clock.smoothDeltaTime},
                     {"timeScale", r.clock.timeScale}};
  // A missing hash reads back as empty, which makes the player skip its comparison at the end.
  if (!r.endStateHash.empty()) header["endStateHash"] = r.endStateHash;
  if (r.loadedInFrame) header["loadedInFrame"] = true;
  return header;
}

// Reads the header's fields into `r`; false with `error` naming the first field that is wrong.
bool readHeader(const Json& h, Replay& r, std::string& error) {
  auto bad = [&](const std::string& field, const std::string& want) {
    error = "its header field \"" + field + "\" is missing or not " + want;
    return false;
  };
  if (!h.is_object()) return bad("(the header itself)", "an object");
  auto text = [&](const char* field, std::string& out) {
    if (!h.contains(field) || !h[field].is_string()) return false;
    out = h[field].get<std::string>();
    return true;
  };
  std::string random;
  if (!text("gameVersion", r.gameVersion)) return bad("gameVersion", "a text");
  if (!text("scene", r.scene) || r.scene.empty()) return bad("scene", "a scene name");
  // The JSON library stores a parsed whole number without a minus sign as unsigned, so -1 and 5.0
  // both fail the type test before any conversion.
  if (!h.contains("seed") || !h["seed"].is_number_unsigned() || h["seed"].get<uint64_t>() > 4294967295ull) {
    return bad("seed", "a whole number from 0 to 4294967295");
  }
  r.seed = h["seed"].get<unsigned long>();
  // Length and digits are checked first so that std::stoull below cannot throw: sixteen
  // hexadecimal digits just fill 64 bits.
  if (!text("randomState", random) || random.size() != 16 ||
      random.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return bad("randomState", "sixteen hexadecimal digits");
  }
  r.randomState = std::stoull(random, nullptr, 16);
  if (!h.contains("fixedDt") || !h["fixedDt"].is_number() || !(h["fixedDt"].get<double>() > 0) ||
      h["fixedDt"].get<double>() > 1) {
    return bad("fixedDt", "seconds above 0, at most 1");
  }
  r.fixedDt = h["fixedDt"].get<double>();
  if (!h.contains("frames") || !h["frames"].is_number_unsigned())
    return bad("frames", "a whole number, 0 or more");
  r.frames = h["frames"].get<int64_t>();
  for (const char* field : {"flags", "savedKeys", "runOverrides"}) {
    if (!h.contains(field) || !h[field].is_object()) return bad(field, "an object");
  }
  r.flags = h["flags"];
  for (const char* field : {"savedKeys", "runOverrides"}) {
    for (const auto& [key, value] : h[field].items()) {
      // restoreLevelStart reads these values as int, so 2147483648, one above the largest int, is
      // refused here with its key named.
      if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int>::min() ||
          value.get<int64_t>() > std::numeric_limits<int>::max()) {
        return bad(std::string(field) + "." + key, "a whole number that fits a saved value");
      }
    }
  }
  r.savedKeys = h["savedKeys"];
  r.runOverrides = h["runOverrides"];
  if (!h.contains("completed") || !h["completed"].is_boolean()) return bad("completed", "true or false");
  r.completed = h["completed"].get<bool>();
  if (!h.contains("levelSeconds") || !h["levelSeconds"].is_number() ||
      !std::isfinite(h["levelSeconds"].get<double>())) {
    return bad("levelSeconds", "a number of seconds");
  }
  r.levelSeconds = h["levelSeconds"].get<float>();
  // A pose carries no step number: its place comes from its index times this spacing, so a file
  // with another spacing would put the ghost in the wrong place for its time.
  if (!h.contains("poseEverySteps") || h["poseEverySteps"] != kPoseEverySteps) {
    return bad("poseEverySteps", std::to_string(kPoseEverySteps));
  }
  if (!h.contains("clock") || !h["clock"].is_object()) return bad("clock", "an object");
  {
    const Json& c = h["clock"];
    double values[6];
    const char* names[6] = {"time",     "fixedTime", "unscaledTime", "physicsAccumulator", "smoothDeltaTime",
                            "timeScale"};
    // The names must stay in the order in which the clock takes its values below, because they are
    // matched by position alone.
    for (int i = 0; i < 6; ++i) {
      if (!c.contains(names[i]) || !c[names[i]].is_number() || !std::isfinite(c[names[i]].get<double>()) ||
          c[names[i]].get<double>() < 0) {
        return bad(std::string("clock.") + names[i], "a number, 0 or more");
      }
      values[i] = c[names[i]].get<double>();
    }
    r.clock = {values[0],
               values[1],
               values[2],
               values[3],
               static_cast<float>(values[4]),
               static_cast<float>(values[5])};
  }
  r.loadedInFrame = false;
  if (h.contains("loadedInFrame")) {
    if (!h["loadedInFrame"].is_boolean()) return bad("loadedInFrame", "true or false");
    r.loadedInFrame = h["loadedInFrame"].get<bool>();
  }
  r.endStateHash.clear();
  if (h.contains("endStateHash") && !text("endStateHash", r.endStateHash))
    return bad("endStateHash", "a text");
  if (!h.contains("events") || !h["events"].is_array()) return bad("events", "a list");
  r.events.clear();
  for (size_t i = 0; i < h["events"].size(); ++i) {
    const Json& e = h["events"][i];
    const std::string where = "events[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("do") || !e["do"].is_string())
      return bad(where + ".do", "click or startTimer");
    ReplayEvent event;
    const std::string kind = e["do"].get<std::string>();
    if (kind == "click") {
      event.kind = ReplayEvent::Kind::Click;
      if (!e.contains("path") || !e["path"].is_string() || e["path"].get<std::string>().empty()) {
        return bad(where + ".path", "an object path");
      }
      event.path = e["path"].get<std::string>();
    } else if (kind == "startTimer") {
      event.kind = ReplayEvent::Kind::StartTimer;
    } else {
      return bad(where + ".do", "click or startTimer");
    }
    if (!e.contains("frame") || !e["frame"].is_number_unsigned())
      return bad(where + ".frame", "a frame number");
    if (!e.contains("step") || !e["step"].is_number_unsigned()) return bad(where + ".step", "a step number");
    if (e.contains("beforeFrame") && !e["beforeFrame"].is_boolean())
      return bad(where + ".beforeFrame", "true or false");
    // value() gives false for a missing field but would throw on one of another type, hence the
    // test just before.
    event.beforeFrame = e.value("beforeFrame", false);
    event.frame = e["frame"].get<int64_t>();
    event.step = e["step"].get<int64_t>();
    r.events.push_back(event);
  }
  return true;
}

// Both ends count as in range; NaN and the infinities do not.
bool inRange(float v) {
  return std::isfinite(v) && v >= -1 && v <= 1;
}

}  // namespace

std::string encodeReplay(const Replay& replay) {
  std::string out(kMagic, sizeof kMagic);
  putU32(out, kReplayFormat);
  // Text that is not valid UTF-8 gets replacement characters here instead of making dump() throw.
  const std::string header = headerOf(replay).dump(-1, ' ', false, Json::error_handler_t::replace);
  putU32(out, static_cast<uint32_t>(header.size()));
  out += header;
  putU32(out, static_cast<uint32_t>(replay.steps.size()));
  for (const ReplayStep& s : replay.steps) {
    // The exact bits are stored, not a decimal text, so playback feeds the car the very same
    // floats.
    putU32(out, std::bit_cast<uint32_t>(s.motorInput));
    putU32(out, std::bit_cast<uint32_t>(s.steerValue));
    out.push_back(
        static_cast<char>((s.handbrake ? kHandbrakeBit : 0) | (s.reverseGear ? kReverseGearBit : 0)));
  }
  putU32(out, static_cast<uint32_t>(replay.poses.size()));
  for (const ReplayPose& p : replay.poses) {
    for (float v :
         {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w}) {
      putU32(out, std::bit_cast<uint32_t>(v));
    }
  }
  // Frame times run-length coded: a headless run has one length for all of them.
  std::vector<std::pair<uint32_t, double>> runs;
  for (double dt : replay.frameTimes) {
    // Bits are compared, not values, so that unpacking a run gives back each frame time exactly.
    // Times of 0.02, 0.02 and 0.03 become the runs (2, 0.02) and (1, 0.03).
    if (!runs.empty() && std::bit_cast<uint64_t>(runs.back().second) == std::bit_cast<uint64_t>(dt)) {
      ++runs.back().first;
    } else {
      runs.push_back({1, dt});
    }
  }
  putU32(out, static_cast<uint32_t>(runs.size()));
  for (const auto& [count, dt] : runs) {
    putU32(out, count);
    putU64(out, std::bit_cast<uint64_t>(dt));
  }
  // The checksum is worked out before putU64 appends it, so it covers everything but itself.
  putU64(out, checksumOf(out, out.size()));
  return out;
}

bool decodeReplay(const std::string& bytes, Replay& replay, std::string& error) {
  if (bytes.size() < sizeof kMagic || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
    error = "it is not a replay (it does not start with \"BLREPLAY\")";
    return false;
  }
  auto cutShort = [&](size_t needed) {
    error = "it is cut short (" + std::to_string(bytes.size()) + " bytes, at least " +
            std::to_string(needed) + " expected)";
    return false;
  };
  size_t at = sizeof kMagic;
  if (bytes.size() < at + 8) return cutShort(at + 8);
  const uint32_t format = getU32(bytes, at);
  // Tested before any size is used, since another format may lay out the rest differently.
  if (format != kReplayFormat) {
    error = "it is of replay format " + std::to_string(format) + "; this game reads format " +
            std::to_string(kReplayFormat);
    return false;
  }
  const size_t headerSize = getU32(bytes, at + 4);
  at += 8;
  // The extra 4 is the step count behind the header; each length is checked before the next count
  // is read.
  if (bytes.size() < at + headerSize + 4) return cutShort(at + headerSize + 4);
  const size_t headerAt = at;
  at += headerSize;
  const size_t stepCount = getU32(bytes, at);
  at += 4;
  // With a 500-byte header the steps start at 520; 10 of them put posesAt at 614, 2 poses put
  // framesAt at 674, and 1 run puts the end at 694. Each offset steps past the count of the
  // section it opens, which is why that count is read at the offset less 4.
  const size_t posesAt = at + stepCount * kStepBytes + 4;
  if (bytes.size() < posesAt) return cutShort(posesAt);
  const size_t poseCount = getU32(bytes, posesAt - 4);
  const size_t framesAt = posesAt + poseCount * kPoseBytes + 4;
  if (bytes.size() < framesAt) return cutShort(framesAt);
  const size_t frameRunCount = getU32(bytes, framesAt - 4);
  const size_t end = framesAt + frameRunCount * kFrameRunBytes + kChecksumBytes;
  if (bytes.size() < end) return cutShort(end);
  // Only an exact length will do: the checksum is looked for at the computed end, and bytes after
  // it would go unchecked.
  if (bytes.size() > end) {
    error = "it is damaged (" + std::to_string(bytes.size() - end) + " bytes after its end)";
    return false;
  }
  // The checksum comes before parsing, so damage is reported as damage and not as some odd header
  // field.
  if (getU64(bytes, end - kChecksumBytes) != checksumOf(bytes, end - kChecksumBytes)) {
    error = "it is damaged (its checksum does not match its contents)";
    return false;
  }
  Json header = Json::parse(bytes.begin() + static_cast<long>(headerAt),
                            bytes.begin() + static_cast<long>(headerAt + headerSize), nullptr, false);
  if (header.is_discarded()) {
    error = "its header is not valid JSON";
    return false;
  }
  // Everything is read into a local Replay, so a refusal leaves the caller's one as it was.
  Replay read;
  if (!readHeader(header, read, error)) return false;
  read.steps.resize(stepCount);
  for (size_t i = 0; i < stepCount; ++i, at += kStepBytes) {
    ReplayStep& s = read.steps[i];
    s.motorInput = std::bit_cast<float>(getU32(bytes, at));
    s.steerValue = std::bit_cast<float>(getU32(bytes, at + 4));
    const auto flags = static_cast<uint8_t>(bytes[at + 8]);
    // Just the two known bits may be set: 3 passes, 4 is refused.
    if (!inRange(s.motorInput) || !inRange(s.steerValue) ||
        (flags & ~(kHandbrakeBit | kReverseGearBit)) != 0) {
      error = "its step " + std::to_string(i) + " holds a value out of range";
      return false;
    }
    s.handbrake = flags & kHandbrakeBit;
    s.reverseGear = flags & kReverseGearBit;
  }
  read.poses.resize(poseCount);
  at = posesAt;
  for (size_t i = 0; i < poseCount; ++i, at += kPoseBytes) {
    float v[7];
    for (int k = 0; k < 7; ++k) v[k] = std::bit_cast<float>(getU32(bytes, at + 4 * k));
    for (float x : v) {
      if (!std::isfinite(x)) {
        error = "its pose " + std::to_string(i) + " is not a number";
        return false;
      }
    }
    read.poses[i] = {{v[0], v[1], v[2]}, {v[3], v[4], v[5], v[6]}};
  }
  at = framesAt;
  for (size_t i = 0; i < frameRunCount; ++i, at += kFrameRunBytes) {
    const uint32_t count = getU32(bytes, at);
    const double dt = std::bit_cast<double>(getU64(bytes, at + 4));
    // Written as !(dt > 0) so that NaN fails too. The total is checked before inserting, so a
    // 12-byte run with a huge count cannot swell the vector: with 3 frames, runs of 2 and 2 fail
    // at the second.
    if (!(dt > 0) || !std::isfinite(dt) || count == 0 ||
        read.frameTimes.size() + count > static_cast<size_t>(read.frames)) {
      error = "its frame times (run " + std::to_string(i) + ") do not fit its " +
              std::to_string(read.frames) + " frames";
      return false;
    }
    read.frameTimes.insert(read.frameTimes.end(), count, dt);
  }
  // The loop has refused any excess, so this catches too few; 0 frames with no runs pass.
  if (read.frameTimes.size() != static_cast<size_t>(read.frames)) {
    error = "it holds " + std::to_string(read.frameTimes.size()) + " frame times for its " +
            std::to_string(read.frames) + " frames";
    return false;
  }
  replay = std::move(read);
  return true;
}

bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  // Beside the target, so the rename stays within one folder and need not copy between file
  // systems.
  const std::filesystem::path temp = file.string() + ".tmp";
  const std::string bytes = encodeReplay(replay);
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // Flushing here brings a write error, such as a full disk, to light while the old file is
    // still in place.
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      error = "cannot write " + temp.string();
      // Closed first, as some systems will not remove an open file.
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot rename " + temp.string() + " to " + file.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool readReplayFile(const std::filesystem::path& file, const std::string& gameVersion, Replay& replay,
                    std::string& error) {
  constexpr std::uintmax_t kMaxBytes = 64u << 20;  // far above hours of driving; refuses runaway files
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "the replay " + file.string() + " is not a readable file";
    return false;
  }
  // The size is taken before reading, so a file over the limit is refused without being loaded.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxBytes) {
    error = "the replay " + file.string() + " is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  // Streaming an empty file sets the fail bit because nothing was copied, so a size of 0 is let
  // through for decodeReplay to refuse as no replay.
  if (!in || !(content << in.rdbuf())) {
    if (size > 0) {
      error = "the replay " + file.string() + " cannot be read";
      return false;
    }
  }
  std::string problem;
  if (!decodeReplay(content.str(), replay, problem)) {
    error = "the replay " + file.string() + " is refused: " + problem;
    return false;
  }
  // By now `replay` is already filled, so callers must go by the return value. Versions must match
  // exactly as text.
  if (replay.gameVersion != gameVersion) {
    error = "the replay " + file.string() + " was recorded by version " + replay.gameVersion +
            " of the game; this is version " + gameVersion + ", which may drive differently";
    return false;
  }
  return true;
}

}  // namespace busline
