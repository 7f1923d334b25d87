/*
 * Resets the shared game state at two scales: everything for tests, or only flags when a level is
 * left. clearFlagsLeavingLevel builds on clearLevelResultFlags.
 */
#include "state/constants.h"

namespace busline {

void Constants::resetForTests() {
  // These values repeat the initialisers in constants.h; a field added or changed there needs the
  // same here.
  levelNum = 1;
  levelObj.clear();
  isLevelComplete = false;
  isLevelFail = false;
  ignoreCollision = false;
  SceneToLoad.clear();
  isFromGamePlay = false;
  shownOnStart = false;
  adCount = 1;
  gamePlayAdCount = 1;
  isNeutral = false;
  levelFailedText.clear();
  starCount = 0;
  isRewinding = false;
  isGameOver = false;
  isSlowMotion = false;
  easyModeSelected = true;
}

void clearFlagsLeavingLevel() {
  clearLevelResultFlags();
  Constants::ignoreCollision = false;
  Constants::isNeutral = false;
}

void clearLevelResultFlags() {
  Constants::isLevelComplete = false;
  Constants::isLevelFail = false;
  Constants::isGameOver = false;
}

}  // namespace busline
