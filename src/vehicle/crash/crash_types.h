#pragma once
namespace bl {
class Engine;
}

namespace busline {

// The crash detection and its helpers, the vehicle health and the blast.
void registerCrashTypes(bl::Engine& engine);

}  // namespace busline
