/*
 * Ties recording and playback to a run of the engine, in steps that have an order:
 * prepareReplayRun changes the options, startPlayback attaches a player or a recorder once they
 * are in force, and finishPlayback closes what was attached. When a replay is named, no recorder
 * is attached. Errors come back as text, with an empty string for success.
 */
#include "playback/playback_setup.h"

#include "platform/app/command_line.h"
#include "platform/core/engine.h"
#include "platform/storage/app_folders.h"
#include "playback/replay_player.h"
#include "playback/replay_recorder.h"
#include "playback/state_hash_parts.h"

namespace busline {

void registerPlaybackTypes(bl::Engine& engine) {
  registerStateHashParts(engine);
  engine.types().add<ReplayDriver>("ReplayDriver");
}

std::string prepareReplayRun(bl::CommandLine& options, const std::string& gameVersion) {
  if (options.replay.empty()) return "";
  Replay replay;
  std::string error;
  // Read here for the options only; startPlayback reads the file again for the player.
  if (!readReplayFile(options.replay, gameVersion, replay, error)) return error;
  options.scene = replay.scene;
  options.seed = replay.seed;
  options.fixedDt = replay.fixedDt;
  // Headless or in a window, every frame is stepped by its recorded time: the count ends the run.
  options.seconds.reset();
  options.frames = replay.frames;
  options.sceneLoadsInFirstFrame = replay.loadedInFrame;
  return "";
}

std::string startPlayback(bl::Engine& engine, const bl::CommandLine& options,
                          const std::string& gameVersion) {
  if (!options.replay.empty()) {
    Replay replay;
    std::string error;
    if (!readReplayFile(options.replay, gameVersion, replay, error)) return error;
    return ReplayPlayer::attach(engine, std::move(replay), options.replay);
  }
  const bl::AppFolders* folders = bl::appFolders(engine);
  // A benchmark, or an engine without app folders, runs unrecorded, and that is no error.
  if (!options.bench.empty() || !folders) return "";
  ReplayRecorder::attach(engine, {gameVersion, options.seed, options.fixedDt, folders->data / "replays"});
  return "";
}

std::function<double(long)> replayFrameTimes(bl::Engine& engine) {
  ReplayPlayer* player = ReplayPlayer::find(engine);
  if (!player) return {};
  // Holds a bare pointer, so the function must not be called after the player is gone.
  return [player](long frame) { return player->frameTime(frame); };
}

void finishPlayback(bl::Engine& engine) {
  if (ReplayRecorder* recorder = ReplayRecorder::find(engine)) recorder->finishRun();
  if (ReplayPlayer* player = ReplayPlayer::find(engine)) player->finishRun();
}

}  // namespace busline
