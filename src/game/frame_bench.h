#pragma once
// The frame-time benchmark (`busline --headless --bench frame`): the city
// scene drawn offscreen at 1280x720 with the quality tier in use, from the
// driving camera and from a few fixed street views. Prints the tier and, per
// view, milliseconds per frame and frames per second as `name value unit`
// lines. Without --render it opens its own offscreen context.
#include <ostream>

namespace bl {
class Engine;
}

namespace busline {

int runFrameBench(bl::Engine& engine, std::ostream& out);

}  // namespace busline
