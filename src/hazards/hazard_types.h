#pragma once
// The hazard components by name, for the scenes and the level builder.
namespace bl {
class Engine;
}

namespace busline {

void registerHazardTypes(bl::Engine& engine);

}  // namespace busline
