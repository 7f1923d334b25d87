/*
 * Connects the game to the application through one table of hooks. gameHooks fills it with
 * functions to be called later, and registerGame is among them: it makes the game's component
 * types known to the engine, four by name here and the rest through each module's own register
 * function. A new module's types need a call there as well.
 */
#include "game/game_setup.h"

#include "ads/ads_types.h"
#include "autopilot/autopilot_setup.h"
#include "capture/capture_types.h"
#include "content/bus/bus_content.h"
#include "content/city/city_generator.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_file.h"
#include "cutscene/cutscene_types.h"
#include "frontend/frontend_types.h"
#include "game/game_bench.h"
#include "game/game_report.h"
#include "game/monkey_tuning.h"
#include "game/run_options.h"
#include "hazards/hazard_types.h"
#include "level/level_types.h"
#include "levelend/level_complete_types.h"
#include "levelend/level_fail_types.h"
#include "missions/mission_types.h"
#include "missions/pickup/pickup_types.h"
#include "options/options_types.h"
#include "platform/core/engine.h"
#include "playback/playback_setup.h"
#include "props/prop_types.h"
#include "replay/replay_types.h"
#include "state/levels_data.h"
#include "state/sfx.h"
#include "traffic/traffic_types.h"
#include "vehicle/addons/bus_alive_parts.h"
#include "vehicle/cameras/camera_types.h"
#include "vehicle/car_control.h"
#include "vehicle/input/input_types.h"
#include "vehicle/lamp_blinker.h"
#include "vehicle/second_drive/second_drive_types.h"

namespace busline {

void registerGame(bl::Engine& engine) {
  // The string is the name the type is registered under. It is separate from the class name, so
  // renaming the class in C++ does not change it.
  engine.types().add<LevelsData>("LevelsData");
  engine.types().add<Sfx>("Sfx");
  engine.types().add<CarControl>("CarControl");
  engine.types().add<LampBlinker>("LampBlinker");
  registerCameraTypes(engine);
  registerInputTypes(engine);
  registerBusContent(engine);
  registerCityContent(engine);
  registerAdsTypes(engine);
  registerLevelTypes(engine);
  registerLevelContent(engine);
  registerMissionTypes(engine);
  registerPickupTypes(engine);
  registerReplayTypes(engine);
  registerCutsceneTypes(engine);
  registerLevelCompleteTypes(engine);
  registerFailureTypes(engine);
  registerHazardTypes(engine);
  registerAutopilotTypes(engine);
  registerTrafficTypes(engine);
  registerFrontendTypes(engine);
  registerBusAliveTypes(engine);
  registerCaptureTypes(engine);
  registerPropTypes(engine);
  registerSecondDriveTypes(engine);
  registerPlayerAidTypes(engine);
  registerPlaybackTypes(engine);
}

// Builds a fresh table on each call. The frame benchmark calls it too when it has to set up an
// engine of its own.
bl::AppHooks gameHooks() {
  bl::AppHooks hooks;
  hooks.version = kGameVersion;
  // The lambda supplies the game version, which the hook itself does not pass.
  hooks.prepareOptions = [](bl::CommandLine& options) { return prepareReplayRun(options, kGameVersion); };
  hooks.finishRun = finishPlayback;
  hooks.frameTimes = replayFrameTimes;
  hooks.bootScene = "Boot";
  hooks.registerGame = registerGame;
  hooks.applyOptions = applyRunOptions;
  hooks.addToReport = addGameStateToReport;
  hooks.runBench = runGameBench;
  // monkeyTuning is called right here and its result stored, unlike the functions above, which are
  // only handed over.
  hooks.monkey = monkeyTuning();
  hooks.validateGameData = [](const std::string& assetsFolder) {
    // Checks the level files in the given folder against the game's level count; the line after
    // repacks the result in the platform's type, moving the errors out because levels is local.
    LevelFilesCheck levels = checkLevelFiles(assetsFolder, LevelsData::kLevelCount);
    return bl::GameDataCheck{"level files", levels.files, std::move(levels.errors)};
  };
  return hooks;
}

}  // namespace busline
