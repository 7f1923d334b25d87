#pragma once
// The whole-game benchmark "handling" (busline --headless --bench handling):
// the driving trials of every bus, printed as `name value unit` lines.
#include <iosfwd>

namespace bl {
class Engine;
}  // namespace bl

namespace busline {

// Prints the handling figures of the six buses; 1 when a bus could not be measured.
int runHandlingBench(bl::Engine& engine, std::ostream& out);

}  // namespace busline
