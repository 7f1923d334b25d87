#pragma once
// The names of the analytics events, exactly as the game logs them; n is a
// level number written in decimal.
#include <string>

namespace busline::analytics {

inline constexpr const char* kModeSelection = "ModeSelection";
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kSnapShotClicked = "SnapShot Clicked";
inline constexpr const char* kFbShareClicked = "FB Share Clicked";
inline constexpr const char* kSaveToGalleryClicked = "Save to Gallery Clicked";

inline std::string levelClicked(int n) {
  return "Level_" + std::to_string(n) + "_Clicked";
}
inline std::string levelCompleted(int n) {
  return "Level_" + std::to_string(n) + "_Completed";
}
inline std::string levelPlaying(int n) {
  return "Level_" + std::to_string(n) + "_Playing";
}
inline std::string levelRestart(int n) {
  return "Level_" + std::to_string(n) + "_Restart";
}
inline std::string levelFailed(int n) {
  return "Level_" + std::to_string(n) + "_Failed";
}
// No "Level_" prefix on this one.
inline std::string levelRetry(int n) {
  return std::to_string(n) + "_Retry";
}

}  // namespace busline::analytics
