/*
 * Copies the random state, game flags and saved progress into a Replay, and writes them back from
 * one. A value added to one direction needs its line in the other. takeLevelStart does not fill in
 * the clock that restoreLevelStart sets.
 */
#include "playback/level_snapshot.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/storage/store_system.h"
#include "playback/game_flags.h"

namespace busline {

void takeLevelStart(bl::Engine& engine, Replay& replay) {
  replay.randomState = engine.random().state();
  replay.flags = gameFlagsNow();
  replay.savedKeys = nlohmann::json::object();
  replay.runOverrides = nlohmann::json::object();
  if (const bl::KeyValueStore* store = bl::savedProgress(engine)) {
    for (const auto& [key, value] : store->values()) replay.savedKeys[key] = value;
    for (const auto& [key, value] : store->runOverrides()) replay.runOverrides[key] = value;
  }
}

bool restoreLevelStart(bl::Engine& engine, const Replay& replay, std::string& error) {
  // First because it alone can refuse: a failure here leaves the saved keys, random state and
  // clock unchanged.
  if (!restoreGameFlags(replay.flags, error)) return false;
  if (bl::KeyValueStore* store = bl::savedProgress(engine)) {
    // Keys missing from the recording must go too, or the level would see progress the recorded
    // run lacked.
    store->deleteAll();
    for (const auto& [key, value] : replay.savedKeys.items()) store->setInt(key, value.get<int>());
    for (const auto& [key, value] : replay.runOverrides.items()) store->overrideForRun(key, value.get<int>());
  }
  engine.random().setState(replay.randomState);
  engine.time().setClock(replay.clock);
  return true;
}

std::string replayFileName(int level, bool easyMode, const char* kind) {
  char name[64];
  // Level 3, easy, kind last gives level03-easy-last.replay.
  std::snprintf(name, sizeof name, "level%02d-%s-%s.replay", level, easyMode ? "easy" : "pro", kind);
  return name;
}

}  // namespace busline
