#pragma once
// Registers the recording, rewind and watch-video components.
namespace bl {
class Engine;
}

namespace busline {

void registerReplayTypes(bl::Engine& engine);

}  // namespace busline
