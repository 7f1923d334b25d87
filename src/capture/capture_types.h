#pragma once
namespace bl {
class Engine;
}

namespace busline {

// The snapshot panel and the frame-sequence recorder.
void registerCaptureTypes(bl::Engine& engine);

}  // namespace busline
