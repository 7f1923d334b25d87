#pragma once
// The "levels" generator: one inactive child per level file under the levels
// object of the level scene, each with its start point, route gates and spots
// placed in the city built earlier in the same scene:
//   {"name": "Levels", "generator": "levels", "params": {"city": "City", "count": 13}, ...}
namespace bl {
class Engine;
}

namespace busline {

void registerLevelContent(bl::Engine& engine);

}  // namespace busline
