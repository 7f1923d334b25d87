#pragma once
namespace bl {
class Engine;
}

namespace busline {

// Everything that fails a level and shows it: the crash detection, the vehicle
// health and blast, and the level-failed screen.
void registerFailureTypes(bl::Engine& engine);

}  // namespace busline
