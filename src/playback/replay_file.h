#pragma once
// A recorded level run: where and how it started, the driver's values for
// every physics step, and the taps that were not driving (dialog buttons, the
// pause menu, the stopwatch's start). The file layout is described in
// docs/replays.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/time.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace busline {

inline constexpr int kReplayFormat = 1;    // bumped whenever the layout changes
inline constexpr int kPoseEverySteps = 5;  // physics steps between two poses of the bus (0.1 s)

// What the bus was given in one physics step.
struct ReplayStep {
  float motorInput = 0;  // -1 .. 1
  float steerValue = 0;  // -1 .. 1
  bool handbrake = false;
  bool reverseGear = false;
  bool operator==(const ReplayStep&) const = default;
};

// Where the bus stood at the start of a physics step: what a ghost of the run follows.
struct ReplayPose {
  bl::Vec3 position;  // m, world
  bl::Quat rotation;
  bool operator==(const ReplayPose& o) const {
    return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
           rotation.x == o.rotation.x && rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
           rotation.w == o.rotation.w;
  }
};

// Something done outside the driving, at a frame of the level (counted from its load, 0 first).
struct ReplayEvent {
  enum class Kind { Click, StartTimer };
  Kind kind = Kind::Click;
  int64_t frame = 0;
  int64_t step = 0;  // physics steps run before it
  std::string path;  // Click: the button, from the scene's root
  // Done as the frame began (a tap read with the input, a script's click), not among its steps.
  bool beforeFrame = false;
  bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
  std::string gameVersion;
  std::string scene;                                // the level scene
  unsigned long seed = 1;                           // the run's --seed
  uint64_t randomState = 0;                         // the engine's random generator as the level was loaded
  double fixedDt = 1.0 / 60;                        // s per frame of the recording run (headless: fixed)
  int64_t frames = 0;                               // frames the level ran
  bl::Time::Clock clock;                            // the game clock just before the level's first frame
  // Loaded as a frame began (from the menus), not before the run's first frame: what waits a
  // frame after the load waits from that frame, so a replay loads the level the same way.
  bool loadedInFrame = false;
  std::vector<double> frameTimes;                   // s of unscaled time of each of the level's frames
  nlohmann::json flags = nlohmann::json::object();  // the game-state flags at the load
  nlohmann::json savedKeys = nlohmann::json::object();     // the saved values at the load
  nlohmann::json runOverrides = nlohmann::json::object();  // this run's command-line choices
  bool completed = false;
  float levelSeconds = 0;    // the stopwatch when the level completed
  std::string endStateHash;  // the state hash at the end of the run; empty when the level was left first
  std::vector<ReplayEvent> events;
  std::vector<ReplayStep> steps;
  std::vector<ReplayPose> poses;  // pose i: at the start of step i * kPoseEverySteps
};

std::string encodeReplay(const Replay& replay);
// False, with `error` saying what is wrong in it, when the bytes are not a whole replay of this format.
bool decodeReplay(const std::string& bytes, Replay& replay, std::string& error);

// Written through a temporary file and a rename, so that a file is whole or absent.
bool writeReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& error);
// Errors name the file. A replay of another game version is refused too.
bool readReplayFile(const std::filesystem::path& file, const std::string& gameVersion, Replay& replay,
                    std::string& error);

}  // namespace busline
