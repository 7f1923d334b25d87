#pragma once
// The game's command-line choices (--level, --mode, --bus, --autopilot), applied
// before the first scene is made. They hold for this run only: nothing is
// saved unless the game itself saves it.
#include <string>

namespace bl {
class Engine;
struct CommandLine;
}  // namespace bl

namespace busline {

// Why an option cannot take effect (a value out of range, a feature not built), or "".
std::string applyRunOptions(bl::Engine& engine, const bl::CommandLine& options);

}  // namespace busline
