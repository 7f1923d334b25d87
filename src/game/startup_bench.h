#pragma once
// The start-up benchmark (`busline --headless --bench startup`, with --render
// to include drawing): time from launch until the boot scene is loaded and
// until its first frame is finished, and the peak memory of the run, as
// `name value unit` lines.
#include <ostream>

namespace bl {
class Engine;
}

namespace busline {

int runStartupBench(bl::Engine& engine, std::ostream& out);

}  // namespace busline
