#pragma once
// The two control layouts the level start knows (1 = buttons, 2 = steering
// wheel). A menu stores only one of these: any other value in "Controls"
// would make the level start pick no layout.
#include <string>

namespace bl {
class Engine;
}

namespace busline {

inline constexpr int kButtonsLayout = 1;
inline constexpr int kSteeringLayout = 2;

// True for a layout the level start knows; otherwise logs an error naming `who` and the value.
bool acceptControlLayout(bl::Engine& engine, const std::string& who, int layout);

}  // namespace busline
