#pragma once
// The front end's scene names and the two ways to change scene: directly, or
// through the loading screen, which shows a native ad for its fixed time and
// then loads the scene named in Constants::SceneToLoad.
//
// Other screens (level complete, level failed) leave a level with
//   goToMainMenu(engine());       or   goToLevelSelection(engine());
#include <string>

namespace bl {
class Engine;
}

namespace busline {

// In a namespace of their own: other parts of the game spell some of these scene names for themselves.
namespace scenes {
inline constexpr const char* kBoot = "Boot";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLoading = "LoadingScene";
inline constexpr const char* kBusSelection = "BusSelection";
inline constexpr const char* kModeSelection = "ModeSelection";
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kLevel = "Level";
}  // namespace scenes

// Writes `scene` into Constants::SceneToLoad and loads the loading screen.
void loadThroughLoadingScreen(bl::Engine& engine, const std::string& scene);
void goToMainMenu(bl::Engine& engine);
void goToLevelSelection(bl::Engine& engine);

}  // namespace busline
