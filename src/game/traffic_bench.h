#pragma once
// The whole-game benchmark "traffic" (busline --headless --bench traffic): the
// level scene with both fleets and the bus parked, no rendering. Prints the
// fleet sizes, the cost of one AI car per physics step and of one node-path car
// per frame (each from the time saved when that fleet is switched off), and
// how many times faster than real time the whole city runs. Pin it to one core
// (taskset -c N) for figures that compare; the "traffic.cpu." lines give the
// same figures from this process's processor time, which a busy machine
// disturbs less than the wall clock.
#include <iosfwd>

namespace bl {
class Engine;
}

namespace busline {

int runTrafficBench(bl::Engine& engine, std::ostream& out, double seconds);

}  // namespace busline
