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

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kLoadingScene = "LoadingScene";
inline constexpr const char* kBusSelectionScene = "BusSelection";
inline constexpr const char* kModeSelectionScene = "ModeSelection";
inline constexpr const char* kLevelSelectionScene = "LevelSelection";
inline constexpr const char* kLevelScene = "Level";

// Writes `scene` into Constants::SceneToLoad and loads the loading screen.
void loadThroughLoadingScreen(bl::Engine& engine, const std::string& scene);
void goToMainMenu(bl::Engine& engine);
void goToLevelSelection(bl::Engine& engine);

}  // namespace busline
