#pragma once
// The whole-game city benchmark (`busline --headless --render --bench city`):
// generation and load time, then the triangles and draw calls of a set of fixed
// views. Prints `name value unit` lines; returns the exit status.
#include <ostream>

namespace bl {
class Engine;
}

namespace busline {

int runCityBenchmark(bl::Engine& engine, std::ostream& out);

}  // namespace busline
