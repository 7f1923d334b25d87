#pragma once
// Registers the pick-up's components and the people they walk.
namespace bl {
class Engine;
}

namespace busline {

void registerPickupTypes(bl::Engine& engine);

}  // namespace busline
