#pragma once
// What a level run starts from besides its scene: the random generator, the
// game-state flags and the saved keys, taken just before the level's objects
// come to life, and put back (with the recorded clock) before a replay loads
// the level.
#include <string>

#include "playback/replay_file.h"

namespace bl {
class Engine;
}

namespace busline {

void takeLevelStart(bl::Engine& engine, Replay& replay);
// False, with `error`, when the replay's start cannot be put back (a flag of the wrong type).
bool restoreLevelStart(bl::Engine& engine, const Replay& replay, std::string& error);

// Where a replay file of a level goes: DATA/replays/levelNN-MODE-KIND.replay (KIND: last or best).
std::string replayFileName(int level, bool easyMode, const char* kind);

}  // namespace busline
