#pragma once
// Reaching the level-complete screen and its camera from the parts that end a
// level: by name, active or not (both wait switched off until the end).
#include <string_view>

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

inline constexpr const char* kLevelCompleteCameraName = "LevelCompleteCamera";

// Switches on the scene's level-complete screen (the object carrying LevelCompleteScript) when the
// camera flight cannot run; false, with a logged error, when the scene has none.
bool openLevelCompleteScreen(bl::Engine& engine, std::string_view why);

}  // namespace busline
