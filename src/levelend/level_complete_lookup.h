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

// The first object of that name in hierarchy order, switched on or off; nullptr when there is none.
bl::Object* findNamedIncludingInactive(bl::Engine& engine, std::string_view name);

// Switches on the scene's level-complete screen (the object carrying LevelCompleteScript) when the
// camera flight cannot run; false, with a logged error, when the scene has none.
bool openLevelCompleteScreen(bl::Engine& engine, std::string_view why);

}  // namespace busline
