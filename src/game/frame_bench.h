#pragma once
// The frame-time benchmark (`busline --headless --bench frame`): drawn
// offscreen at 1280x720 with the quality tier in use. First the city scene
// from the driving camera and from a few fixed street views, then a level with
// its traffic out, from the driving camera. Prints the tier and, per view,
// milliseconds per frame, frames per second and what the renderer drew (draw
// calls and triangles, the shadow map's casters and triangles, the overlays'
// draw calls); for the driving views also what shadows, anti-aliasing and the
// interface cost, each timed again without it, and the time of each of the
// renderer's stages, as `name value unit` lines.
// Without --render it opens its own offscreen context.
#include <ostream>

namespace bl {
class Engine;
}

namespace busline {

int runFrameBench(bl::Engine& engine, std::ostream& out);

}  // namespace busline
