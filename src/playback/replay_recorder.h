#pragma once
// Records every level run: from the level's load, the driver's values at each
// physics step of the player's bus, the taps on the level's buttons and the
// stopwatch's start. The file is written (atomically) when the level ends,
// again when it is left or the run ends, into DATA/replays as the level's last
// run; a completed run shorter than the kept best one becomes the best too.
#include <filesystem>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "playback/replay_file.h"

namespace bl {
class Engine;
}

namespace busline {

class CarControl;
class InputManager;

// Whether a run is kept as the level's best instead of `kept` (nullptr: none kept): only a
// completed run, and only one faster than a completed kept one.
bool beatsKeptBest(const Replay& run, const Replay* kept);

struct RecordingSettings {
  std::string gameVersion;
  unsigned long seed = 1;
  double fixedDt = 1.0 / 60;           // s per frame of this run
  std::filesystem::path replayFolder;  // DATA/replays
};

class ReplayRecorder : public bl::EngineSystem {
 public:
  // Adds the recorder to the engine; it starts with the next level loaded.
  static ReplayRecorder& attach(bl::Engine& engine, RecordingSettings settings);
  static ReplayRecorder* find(bl::Engine& engine);

  ReplayRecorder(bl::Engine& engine, RecordingSettings settings);
  ~ReplayRecorder() override;

  bool recording() const { return recording_; }
  const Replay& replay() const { return replay_; }
  // The run ends with the level still on: the file gets the state hash it ends in.
  void finishRun();

  void onBeginFrame() override;
  void onEndFrame() override;
  void onSceneUnload() override;

 private:
  void begin(const std::string& scene);
  void listenToButtons();
  void recordStep(CarControl& car);
  void record(ReplayEvent::Kind kind, const std::string& path = "");
  void levelEnded();
  void stop();
  void save(bool keepAsBest);
  bool betterThanKeptBest(const std::filesystem::path& best);
  int64_t levelFrame() const;

  bl::Engine& engine_;
  RecordingSettings settings_;
  Replay start_;  // the state just before the latest scene's objects came to life
  Replay replay_;
  bool recording_ = false;
  bool inFrame_ = false;          // between this recorder's begin-frame and end-frame
  bl::Time::Clock lastEndClock_;  // the clock when the latest frame ended
  int64_t lastEndedFrame_ = -1;   // the frame count when the latest frame ended
  bool timerSeen_ = false;
  bool endSeen_ = false;
  bool isBest_ = false;                // this run replaced the kept best one
  bool reportedWriteFailure_ = false;  // a full or read-only data folder is told once a run
  int64_t firstFrame_ = 0;
  int level_ = 1;
  bool easyMode_ = true;
  bl::Ref<InputManager> input_;
  bl::Ref<CarControl> car_;
};

}  // namespace busline
