#pragma once
// The component types of a level's last legs: the fuel and parking bays, the
// level-complete camera and the level-complete screen.
namespace bl {
class Engine;
}

namespace busline {

void registerLevelCompleteTypes(bl::Engine& engine);

}  // namespace busline
