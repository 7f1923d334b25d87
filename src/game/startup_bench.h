#pragma once
// The start-up benchmark (`busline --bench startup`; in a window, or with
// --headless --render offscreen, or --headless without drawing): the game
// started as a player starts it, in real time. Times from launch until the
// boot screen's first frame is drawn, until the main menu is up and takes
// input (after the boot screen's fixed wait), and until a level with traffic
// draws its first playable frame; the peak and current resident memory in the
// main menu and in that level once its traffic is out. `name value unit` lines.
#include <ostream>

namespace bl {
class Engine;
}

namespace busline {

int runStartupBench(bl::Engine& engine, std::ostream& out);

}  // namespace busline
