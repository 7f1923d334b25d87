#pragma once
// The executable's main: command line, engine set-up, the window or headless
// loop, and the run report. The game plugs in through AppHooks.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/command_line.h"
#include "platform/app/monkey.h"
#include "platform/app/validate.h"

namespace bl {

class Engine;

struct AppHooks {
  std::string version = "0.1.0";
  std::string bootScene;  // the scene a normal start opens
  // Registers the game's types, templates and generators (after the engine's own modules).
  std::function<void(Engine&)> registerGame;
  // Applies the game's options (--level, --mode, --bus, --autopilot...) before the first scene loads.
  // Returns why an option cannot take effect (the run then ends with status 2), or "" when all did.
  std::function<std::string(Engine&, const CommandLine&)> applyOptions;
  // Adds the game's state (level result, flags, analytics events...) to the run report.
  std::function<void(Engine&, nlohmann::json&)> addToReport;
  // A named whole-game benchmark: prints `name value unit` lines, returns the exit status.
  std::function<int(Engine&, const CommandLine&)> runBench;
  // Adjusts the options before the engine is made (a replay file sets where and how the run goes).
  // Returns why the run is refused (exit status 2), or "".
  std::function<std::string(CommandLine&)> prepareOptions;
  // The frame times a run must be stepped by (a replay's), or an empty function for the loop's own.
  std::function<std::function<double(long)>(Engine&)> frameTimes;
  // After the last frame, before the report: what the game finishes with the run's end state.
  std::function<void(Engine&)> finishRun;
  // Checks the game's data files that no scene or template holds (for --validate), given the assets folder.
  std::function<GameDataCheck(const std::string&)> validateGameData;
  // What the game tells the --monkey run about its screens (weights, keys, places).
  MonkeyHooks monkey;
};

int runApp(int argc, char** argv, const AppHooks& hooks);

// Where scenes, templates and sounds are found.
std::string assetsFolder();

}  // namespace bl
