#pragma once
// The game state of the running process, shared by every scene. It starts
// with fixed values when the process starts, survives scene loads and is
// never saved.
#include <string>

namespace busline {

struct Constants {
  static inline int levelNum = 1;      // current level, 1-based (1 to 13)
  static inline std::string levelObj;  // objective text in force
  static inline bool isLevelComplete = false;
  static inline bool isLevelFail = false;
  static inline bool ignoreCollision = false;  // a scripted sequence is running
  static inline std::string SceneToLoad;       // what the loading screen loads next
  static inline bool isFromGamePlay = false;   // just back from a level
  static inline bool shownOnStart = false;     // nothing reads or writes it
  static inline int adCount = 1;               // paces rewarded-video requests
  static inline int gamePlayAdCount = 1;       // level ends since the process started
  static inline bool isNeutral = false;        // grace period after a crash
  static inline std::string levelFailedText;   // why the last level failed
  static inline int starCount = 0;             // checkpoint stars of the current level
  static inline bool isRewinding = false;
  static inline bool isGameOver = false;  // out of fuel: the bus is held still
  static inline bool isSlowMotion = false;
  static inline bool easyModeSelected = true;  // false = pro mode

  // Puts every field back to its process-start value, so tests start alike.
  static void resetForTests();
};

// What the level-end screens' retry, restart, next-level and main-menu buttons
// clear before they leave the level.
void clearFlagsLeavingLevel();
// What the level-complete screen's level-list button clears: the result flags
// only, so a scripted-sequence or grace flag still set stays as it is.
void clearLevelResultFlags();

}  // namespace busline
