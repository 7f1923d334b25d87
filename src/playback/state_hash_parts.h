#pragma once
// What the game puts into the run's state hash: the driven bus's pose and
// velocity, every traffic car's pose, the game-state flags, the saved keys and
// the random generator.
namespace bl {
class Engine;
}

namespace busline {

void registerStateHashParts(bl::Engine& engine);

}  // namespace busline
