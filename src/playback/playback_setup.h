#pragma once
// The state hash's game parts, the recording of every level run, and the
// playing back of a replay file (--replay).
#include <functional>
#include <string>

namespace bl {
class Engine;
struct CommandLine;
}  // namespace bl

namespace busline {

void registerPlaybackTypes(bl::Engine& engine);

// With --replay: reads the file and lets it decide the scene, seed, frame time and length.
// Returns why it is refused (the file named), or "".
std::string prepareReplayRun(bl::CommandLine& options, const std::string& gameVersion);
// Once the options are in force, before the first scene: plays the replay back, or records the
// level runs to come (not in benchmarks, which drive the bus themselves).
std::string startPlayback(bl::Engine& engine, const bl::CommandLine& options, const std::string& gameVersion);
// The recorded frame times a replay is stepped by; an empty function when no replay plays.
std::function<double(long)> replayFrameTimes(bl::Engine& engine);
// After the last frame: the recording keeps the end state hash, the replay checks it.
void finishPlayback(bl::Engine& engine);

}  // namespace busline
