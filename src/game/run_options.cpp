#include "game/run_options.h"

#include "autopilot/autopilot_setup.h"
#include "game/game_setup.h"
#include "platform/app/command_line.h"
#include "platform/core/engine.h"
#include "playback/playback_setup.h"
#include "state/constants.h"
#include "state/levels_data.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

// The buses the game ships: one template each, numbered from 1.
int busCount(bl::Engine& engine) {
  int count = 0;
  while (engine.templates().hasTemplate("Prefabs/Buses/Bus" + std::to_string(count + 1))) ++count;
  return count;
}

// The level scene started on its own plays the highest level the saves have unlocked.
void startAtSavedLevel(bl::Engine& engine) {
  const int saved = SavedProgress(engine).unlockedLevels();
  if (saved < 1 || saved > LevelsData::kLevelCount) {
    engine.log().warning("the saved \"Unlocked Levels\" is " + std::to_string(saved) +
                         ", not a level (1 to " + std::to_string(LevelsData::kLevelCount) + "); level " +
                         std::to_string(saved < 1 ? 1 : LevelsData::kLevelCount) + " is started");
  }
  Constants::levelNum = saved < 1 ? 1 : (saved > LevelsData::kLevelCount ? LevelsData::kLevelCount : saved);
}

}  // namespace

std::string applyRunOptions(bl::Engine& engine, const bl::CommandLine& options) {
  if (options.autopilot && !options.bench.empty()) {
    return "--autopilot cannot take effect with --bench: the benchmarks drive the bus themselves";
  }
  if (options.level) {
    if (*options.level < 1 || *options.level > LevelsData::kLevelCount) {
      return "--level " + std::to_string(*options.level) + " is out of range (levels 1 to " +
             std::to_string(LevelsData::kLevelCount) + ")";
    }
  }
  if (options.bus) {
    int buses = busCount(engine);
    if (*options.bus < 1 || *options.bus > buses) {
      return "--bus " + std::to_string(*options.bus) + " is out of range (buses 1 to " + std::to_string(buses) + ")";
    }
  }
  if (options.level) {
    Constants::levelNum = *options.level;
  } else if (options.scene == "Level") {
    // The level scene opened on its own plays on from the saves; a plain start picks the level in the menus.
    startAtSavedLevel(engine);
  }
  if (options.mode) Constants::easyModeSelected = *options.mode == "easy";
  // The saved choice is 0-based.
  if (options.bus) SavedProgress(engine).chooseCarForRun(*options.bus - 1);
  if (options.autopilot) driveLevelsByAutopilot(engine);
  return startPlayback(engine, options, kGameVersion);
}

}  // namespace busline
