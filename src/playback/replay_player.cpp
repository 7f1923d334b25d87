/*
 * Plays a recorded level run back through the running engine. attach restores the level's start
 * and adds the player as a system; the first scene to load then makes begin hook the bus, after
 * which feed supplies one recorded step each time the hook is called. Clicks and the stopwatch's
 * start go through runDueEvents, called as a frame begins and again from ReplayDriver's frame
 * step. finishRun compares the state hashes at the end.
 */
#include "playback/replay_player.h"

#include "platform/app/state_hash.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_click.h"
#include "playback/level_snapshot.h"
#include "vehicle/car_control.h"
#include "vehicle/input/input_manager.h"

namespace busline {

std::string ReplayPlayer::attach(bl::Engine& engine, Replay replay, std::string file) {
  std::string error;
  // Restored before the player is added, so a refused replay leaves no system and no scene
  // callback behind.
  if (!restoreLevelStart(engine, replay, error)) return "the replay " + file + " is refused: " + error;
  ReplayPlayer& player = engine.addSystem<ReplayPlayer>(engine, std::move(replay), std::move(file));
  engine.scenes().onSceneLoaded(nullptr, [&player](const std::string& scene) { player.begin(scene); });
  return "";
}

ReplayPlayer* ReplayPlayer::find(bl::Engine& engine) {
  return engine.system<ReplayPlayer>();
}

ReplayPlayer::ReplayPlayer(bl::Engine& engine, Replay replay, std::string file)
    : engine_(engine), replay_(std::move(replay)), file_(std::move(file)) {}

double ReplayPlayer::frameTime(long frame) const {
  return frame >= 0 && static_cast<size_t>(frame) < replay_.frameTimes.size() ? replay_.frameTimes[frame] : 0;
}

ReplayPlayer::~ReplayPlayer() {
  // The hook captures this player, so it must not stay on a bus that outlives it.
  if (CarControl* car = car_.get()) car->beforeEachStep = nullptr;
}

void ReplayPlayer::begin(const std::string& scene) {
  if (started_) return;  // a replay holds one level: a later scene is not driven by it
  started_ = true;
  bl::Object* hub = engine_.find("InputManager");
  InputManager* input = hub ? hub->getComponent<InputManager>() : nullptr;
  CarControl* car = input ? input->car() : nullptr;
  if (!car) {
    engine_.log().error("the replay " + file_ + ": the scene '" + scene + "' has no bus to drive");
    return;
  }
  // The level's frame 0 is the current frame when loaded inside one, else the next: a load at
  // count 0 before any frame gives 1, a load in frame 12 gives 12.
  firstFrame_ = engine_.time().frameCount() + (inFrame_ ? 0 : 1);
  input_ = input;
  car_ = car;
  car->beforeEachStep = [this](CarControl& c) { feed(c); };
  engine_.createObject("ReplayDriver")->addComponent<ReplayDriver>();
}

void ReplayPlayer::feed(CarControl& car) {
  // Past the recording's end the driver lets go of everything.
  const ReplayStep step = nextStep_ < replay_.steps.size() ? replay_.steps[nextStep_] : ReplayStep{};
  ++nextStep_;
  car.motorInput = step.motorInput;
  car.steerValue = step.steerValue;
  // The pressed flags are not recorded but follow from the sign: -0.4 means reverse, 0 neither.
  car.isAcceleratorPressed = step.motorInput > 0;
  car.isReversePressed = step.motorInput < 0;
  car.isHandBrakePressed = step.handbrake;
  car.isReverseGear = step.reverseGear;
}

void ReplayPlayer::onBeginFrame() {
  inFrame_ = true;
  if (car_) runDueEvents(true);
}

void ReplayPlayer::runDueEvents(bool frameBegins) {
  const int64_t frame = engine_.time().frameCount() - firstFrame_;
  while (nextEvent_ < replay_.events.size()) {
    const ReplayEvent& e = replay_.events[nextEvent_];
    // What began a frame waits for the next begin-frame; the rest goes among the frame steps.
    if (frameBegins && !e.beforeFrame) break;
    // The list is taken in order, so the first event not yet due holds back those after it; one
    // that is late still runs.
    if (e.frame > frame) break;
    if (e.kind == ReplayEvent::Kind::Click && !click(e.path)) {
      engine_.log().warning("the replay " + file_ + ": the button '" + e.path +
                            "' could not be tapped again");
    } else if (e.kind == ReplayEvent::Kind::StartTimer) {
      // The stopwatch starts as at the first accelerator press; the pedal's value comes from the steps.
      if (InputManager* input = input_.get()) {
        input->AcceleratorDown(nullptr);
        input->AcceleratorUp(nullptr);
      }
    }
    // Moves on after a failed click too, so it is reported once and not tried every frame.
    ++nextEvent_;
  }
}

bool ReplayPlayer::click(const std::string& path) {
  // Canvas/Menu/Pause is split into the root Canvas and the rest, Menu/Pause; a path without a
  // slash means the root itself.
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (bl::Object* root : engine_.sceneRoots()) {
    // Roots may share a name, so the search goes on until one click succeeds.
    if (root->name() != rootName) continue;
    bl::Transform* found =
        slash == std::string::npos ? &root->transform() : root->transform().find(path.substr(slash + 1));
    if (found && bl::clickObject(engine_, found->object())) return true;
  }
  return false;
}

void ReplayPlayer::finishRun() {
  if (replay_.endStateHash.empty()) return;
  const std::string now = bl::hashText(bl::stateHash(engine_));
  if (now != replay_.endStateHash) {
    engine_.log().error("the replay " + file_ + " ended in the state hash " + now +
                        ", but the recorded run ended in " + replay_.endStateHash);
  }
}

void ReplayDriver::everyFrame() {
  if (ReplayPlayer* player = ReplayPlayer::find(engine())) player->runDueEvents();
}

void ReplayDriver::describe(bl::TypeBuilder<ReplayDriver>&) {}

}  // namespace busline
