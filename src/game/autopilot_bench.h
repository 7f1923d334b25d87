#pragma once
// busline --headless --bench autopilot: level 1 driven by the autopilot from
// the level start to standing in the bay at the end of its route, with the
// whole game running (city, bus, dialogs) and nothing drawn.
#include <iosfwd>

namespace bl {
class Engine;
}

namespace busline {

int runAutopilotBench(bl::Engine& engine, std::ostream& out);

}  // namespace busline
