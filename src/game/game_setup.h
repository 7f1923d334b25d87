#pragma once
// Everything the game adds to the engine: component types, generators,
// templates, its command-line options and its part of the run report.
#include "platform/app/app.h"

namespace bl {
class Engine;
}

namespace busline {

inline constexpr const char* kGameVersion = "0.1.0";

void registerGame(bl::Engine& engine);
bl::AppHooks gameHooks();

}  // namespace busline
