/*
 * Keeps a replay of the level being driven and writes it to disk. The scene's unload takes the
 * start state and the next load copies it into a fresh replay; after that the car's step hook, the
 * button listeners and the end of each frame append to it until the level is left or the run
 * finishes. Steps, events and frame times share one numbering, so an event can be placed among the
 * steps. Nothing is appended unless recording_ is set.
 */
#include "playback/replay_recorder.h"

#include "missions/time_script.h"
#include "platform/app/state_hash.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "playback/level_snapshot.h"
#include "state/constants.h"
#include "vehicle/car_control.h"
#include "vehicle/input/input_manager.h"

namespace busline {

// The load callback keeps a reference to the recorder, so the recorder must outlive the scene
// loads.
ReplayRecorder& ReplayRecorder::attach(bl::Engine& engine, RecordingSettings settings) {
  ReplayRecorder& recorder = engine.addSystem<ReplayRecorder>(engine, std::move(settings));
  engine.scenes().onSceneLoaded(nullptr, [&recorder](const std::string& scene) { recorder.begin(scene); });
  return recorder;
}

ReplayRecorder* ReplayRecorder::find(bl::Engine& engine) {
  return engine.system<ReplayRecorder>();
}

ReplayRecorder::ReplayRecorder(bl::Engine& engine, RecordingSettings settings)
    : engine_(engine), settings_(std::move(settings)) {}

// The hook captures this recorder, so a car that outlives it must not keep the hook.
ReplayRecorder::~ReplayRecorder() {
  if (CarControl* car = car_.get()) car->beforeEachStep = nullptr;
}

void ReplayRecorder::onBeginFrame() {
  inFrame_ = true;
}

// 0 in the level's first frame: with firstFrame_ 41, frame count 50 gives 9.
int64_t ReplayRecorder::levelFrame() const {
  return engine_.time().frameCount() - firstFrame_;
}

// The start state is taken even when nothing was recorded, because the next scene may be a level.
// A file saved here has no end hash, since only finishRun sets one.
void ReplayRecorder::onSceneUnload() {
  if (recording_) {
    save(isBest_);
    stop();
  }
  takeLevelStart(engine_, start_);
}

void ReplayRecorder::begin(const std::string& scene) {
  bl::Object* hub = engine_.find("InputManager");
  InputManager* input = hub ? hub->getComponent<InputManager>() : nullptr;
  CarControl* car = input ? input->car() : nullptr;
  if (!car) return;  // not a level: nothing is driven here
  // The copy must come first: the lines below overwrite the per-run fields and leave the start
  // state.
  replay_ = start_;
  replay_.gameVersion = settings_.gameVersion;
  replay_.scene = scene;
  replay_.seed = settings_.seed;
  replay_.fixedDt = settings_.fixedDt;
  replay_.frames = 0;
  replay_.frameTimes.clear();
  // A level loaded within a frame starts from the clock before that frame, which is its first.
  replay_.clock = inFrame_ ? lastEndClock_ : engine_.time().clock();
  replay_.loadedInFrame = inFrame_;
  replay_.completed = false;
  replay_.levelSeconds = 0;
  replay_.endStateHash.clear();
  replay_.events.clear();
  replay_.steps.clear();
  replay_.poses.clear();
  // A load within a frame starts the level in that frame; one before the first frame, in the next.
  firstFrame_ = engine_.time().frameCount() + (inFrame_ ? 0 : 1);
  // Kept from the load so that later saves use this level's file name even if the globals have
  // moved on.
  level_ = Constants::levelNum;
  easyMode_ = Constants::easyModeSelected;
  input_ = input;
  car_ = car;
  // A stopwatch already running at the load gets no StartTimer event.
  timerSeen_ = input->timerStarted();
  endSeen_ = false;
  isBest_ = false;
  recording_ = true;
  car->beforeEachStep = [this](CarControl& c) { recordStep(c); };
  listenToButtons();
}

// Called only at the load, so buttons made later are not listened to, and each path is the one the
// button had then.
void ReplayRecorder::listenToButtons() {
  for (bl::Object* root : engine_.sceneRoots()) {
    for (bl::Button* button : root->getComponentsInChildren<bl::Button>(true)) {
      bl::Object& object = button->object();
      button->onClick().add(bl::Ref<bl::Object>(&object),
                            [this, path = object.path()] { record(ReplayEvent::Kind::Click, path); });
    }
  }
}

void ReplayRecorder::recordStep(CarControl& car) {
  if (!recording_) return;
  // The pose is taken before its step is added, so pose k belongs to step k * kPoseEverySteps,
  // starting with step 0.
  if (replay_.steps.size() % kPoseEverySteps == 0) {
    const bl::Transform& bus = car.object().transform();
    replay_.poses.push_back({bus.position(), bus.rotation()});
  }
  replay_.steps.push_back({car.motorInput, car.steerValue, car.isHandBrakePressed, car.isReverseGear});
}

void ReplayRecorder::record(ReplayEvent::Kind kind, const std::string& path) {
  if (!recording_) return;
  // Between two frames (a script's click) it counts for the next one; in a system's begin-frame
  // before this one's (a tap read with the input), for the frame begun.
  const bool betweenFrames = engine_.time().frameCount() == lastEndedFrame_;
  const bool beforeFrame = !inFrame_;
  // With firstFrame_ 41, a click during frame 50 is stored as frame 9, and one after that frame
  // has ended as frame 10. The step count is the index of the next step to come.
  replay_.events.push_back({kind, levelFrame() + (betweenFrames ? 1 : 0),
                            static_cast<int64_t>(replay_.steps.size()), path, beforeFrame});
}

void ReplayRecorder::onEndFrame() {
  if (recording_) {
    replay_.frames = levelFrame() + 1;
    replay_.frameTimes.push_back(engine_.time().unscaledDeltaPrecise());
    if (!timerSeen_) {
      if (InputManager* input = input_.get(); input && input->timerStarted()) {
        timerSeen_ = true;
        record(ReplayEvent::Kind::StartTimer);
      }
    }
    if (!endSeen_ && (Constants::isLevelComplete || Constants::isLevelFail)) levelEnded();
  }
  // These marks change last: record() above still needs the frame to count as open, or StartTimer
  // would land in the next one. They are kept without a recording too, as begin() reads them.
  inFrame_ = false;
  lastEndedFrame_ = engine_.time().frameCount();
  lastEndClock_ = engine_.time().clock();
}

// Runs once a level, but recording goes on afterwards. Without the "Time" object levelSeconds
// stays 0.
void ReplayRecorder::levelEnded() {
  endSeen_ = true;
  replay_.completed = Constants::isLevelComplete;
  if (bl::Object* timer = engine_.find("Time")) {
    if (const TimeScript* stopwatch = timer->getComponent<TimeScript>())
      replay_.levelSeconds = stopwatch->gameTime;
  }
  const std::filesystem::path best = settings_.replayFolder / replayFileName(level_, easyMode_, "best");
  // Decided once and remembered: a later comparison would set the run against its own file, and an
  // equal time does not win.
  isBest_ = replay_.completed && betterThanKeptBest(best);
  save(isBest_);
}

bool ReplayRecorder::betterThanKeptBest(const std::filesystem::path& best) {
  std::error_code ec;
  if (!std::filesystem::exists(best, ec)) return beatsKeptBest(replay_, nullptr);
  Replay kept;
  std::string error;
  if (!readReplayFile(best, settings_.gameVersion, kept, error)) {
    engine_.log().warning(error + "; this run replaces it as the best");
    return true;
  }
  return beatsKeptBest(replay_, &kept);
}

bool beatsKeptBest(const Replay& run, const Replay* kept) {
  if (!run.completed) return false;
  // A tie keeps the old best: against 92.5 s, 92.5 loses and 92.4 wins.
  return !kept || !kept->completed || run.levelSeconds < kept->levelSeconds;
}

void ReplayRecorder::finishRun() {
  if (!recording_) return;
  // The hash goes in before the save so that the file holds it.
  replay_.endStateHash = bl::hashText(bl::stateHash(engine_));
  save(isBest_);
  stop();
}

void ReplayRecorder::save(bool keepAsBest) {
  const char* kinds[] = {"last", "best"};
  for (int i = 0; i < (keepAsBest ? 2 : 1); ++i) {
    std::string error;
    const std::filesystem::path file = settings_.replayFolder / replayFileName(level_, easyMode_, kinds[i]);
    if (!writeReplayFile(file, replay_, error) && !reportedWriteFailure_) {
      reportedWriteFailure_ = true;
      engine_.log().warning("the replays of this run are not kept: " + error);
    }
  }
}

// The button listeners stay attached; record() ignores them once recording_ is false.
void ReplayRecorder::stop() {
  recording_ = false;
  if (CarControl* car = car_.get()) car->beforeEachStep = nullptr;
  car_ = {};
  input_ = {};
}

}  // namespace busline
