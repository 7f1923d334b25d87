/*
 * Copies process-wide values from Constants into the run report, as they stand at the moment of
 * the call.
 */
#include "game/game_report.h"

#include "state/constants.h"

namespace busline {

// The engine goes unused because the values are static; the parameter is there to fit the
// addToReport hook.
void addGameStateToReport(bl::Engine& /*engine*/, nlohmann::json& report) {
  // Replaces an existing "state" entry and leaves the report's other keys alone.
  report["state"] = {
      {"levelNum", Constants::levelNum},
      {"levelObj", Constants::levelObj},
      {"isLevelComplete", Constants::isLevelComplete},
      {"isLevelFail", Constants::isLevelFail},
      {"isGameOver", Constants::isGameOver},
      {"levelFailedText", Constants::levelFailedText},
      {"starCount", Constants::starCount},
      {"ignoreCollision", Constants::ignoreCollision},
      {"isNeutral", Constants::isNeutral},
      {"isRewinding", Constants::isRewinding},
      {"isSlowMotion", Constants::isSlowMotion},
      {"easyModeSelected", Constants::easyModeSelected},
      {"SceneToLoad", Constants::SceneToLoad},
      {"isFromGamePlay", Constants::isFromGamePlay},
      {"shownOnStart", Constants::shownOnStart},
      {"adCount", Constants::adCount},
      {"gamePlayAdCount", Constants::gamePlayAdCount},
  };
}

}  // namespace busline
