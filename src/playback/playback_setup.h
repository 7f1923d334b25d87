#pragma once
// The state hash's game parts, the recording of every level run, and the
// playing back of a replay file (--replay).
namespace bl {
class Engine;
}

namespace busline {

void registerPlaybackTypes(bl::Engine& engine);

}  // namespace busline
