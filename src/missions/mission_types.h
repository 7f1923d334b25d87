#pragma once
// Registers the mission components.
namespace bl {
class Engine;
}

namespace busline {

void registerMissionTypes(bl::Engine& engine);

}  // namespace busline
