#pragma once
// busline --headless --bench levels [--level N]: every level (or level N), each
// in a fresh load of the Level scene, driven by the autopilot until it is
// completed or failed, with nothing drawn. One line per level: the result, the
// game and wall time it took, the realtime factor and the process's peak
// resident memory so far.
#include <iosfwd>
#include <optional>

namespace bl {
class Engine;
}

namespace busline {

// `seed` is the run's random seed, set again before each level so that a level plays as it would in a
// process of its own.
int runLevelsBench(bl::Engine& engine, std::ostream& out, std::optional<int> onlyLevel, unsigned long seed);

}  // namespace busline
