#pragma once
// The whole-game benchmark "city-step" (busline --headless --bench city-step):
// one bus driven by a fixed throttle and steering script in the city and on
// the drive test ground, printed as `name value unit` lines. Pin it to one
// core (taskset -c N) for figures that compare.
#include <iosfwd>

namespace bl {
class Engine;
}  // namespace bl

namespace busline {

// Drives `seconds` of game time in each scene; 1 when a scene or its bus is missing.
int runStepBench(bl::Engine& engine, std::ostream& out, double seconds);

}  // namespace busline
