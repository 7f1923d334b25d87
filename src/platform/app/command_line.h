#pragma once
// The executable's options. Parsing is strict: an unknown option or a bad
// value is an error naming it.
#include <optional>
#include <string>
#include <vector>

namespace bl {

struct CommandLine {
  enum class Action { Play, Validate, Version, Help };
  Action action = Action::Play;

  bool headless = false;
  bool render = false;  // offscreen rendering while headless
  struct Screenshot {
    std::string file;
    double time = 0;  // s of game time
  };
  std::vector<Screenshot> screenshots;
  std::string scene;                // empty: the normal boot
  std::optional<int> level;         // 1-based
  std::optional<std::string> mode;  // "easy" or "pro"
  std::optional<int> bus;           // 1-based
  std::optional<double> seconds;    // s of game time to run
  std::optional<long> frames;
  double fixedDt = 1.0 / 60;  // s per headless frame
  unsigned long seed = 1;
  std::string script;
  bool autopilot = false;
  std::string sim;  // a profile name or a settings file of the simulated ad networks; empty: the template's
  std::string dataDir;
  std::optional<int> deviceMemoryMb;
  std::string report;  // file, or "-" for standard output
  std::string bench;
  bool fullscreen = false;
  std::string replay;            // a recorded level run to play back instead of the controls
  bool sceneLoadsInFirstFrame = false;  // not a flag: the first scene loads as the first frame begins
  std::optional<double> monkey;  // s of random player input (the run's length)
  std::string monkeyLog;         // where the monkey writes its input as a script; empty: a temporary file
};

struct ParseResult {
  CommandLine options;
  std::string error;  // empty when the command line was good
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace bl
