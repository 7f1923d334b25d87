#pragma once
// Registers the level scene's start, settings and pause components.
namespace bl {
class Engine;
}

namespace busline {

void registerLevelTypes(bl::Engine& engine);

}  // namespace busline
