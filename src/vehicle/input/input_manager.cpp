#include "vehicle/input/input_manager.h"

#include <string>

#include "options/player_options.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "state/constants.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

constexpr float kSlowMotionScale = 0.1f;  // time scale of the slow-motion key and button
const bl::Vec3 kPedalPressed{35, 0, 0};   // degrees of tilt of a pressed pedal image
const bl::Vec3 kPedalReleased{0, 0, 0};

}  // namespace

void InputManager::onCreate() {
  controlNum = SavedProgress(engine()).controls() - 1;
  engine().time().setTimeScale(1);
  takeChosenBus();
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
}

void InputManager::takeChosenBus() {
  const std::string where = "InputManager on '" + object().path() + "'";
  if (!buses) {
    engine().log().error(where + ": 'buses' is not set, so no bus is driven");
    return;
  }
  bl::Transform& holder = buses->transform();
  const int count = holder.childCount();
  if (count == 0) {
    engine().log().error(where + ": '" + buses->path() + "' holds no bus, so none is driven");
    return;
  }
  int chosen = SavedProgress(engine()).car();
  if (chosen < 0 || chosen >= count) {
    engine().log().error(where + ": the saved \"Car\" is " + std::to_string(chosen) + " but '" +
                         buses->path() + "' holds buses 0 to " + std::to_string(count - 1) +
                         "; bus 0 is driven instead");
    chosen = 0;
  }
  bl::Object& bus = holder.child(chosen)->object();
  const std::string busPath = bus.path();
  bus.setActive(true);
  // The bus leaves its holder where it stands, so that moving or hiding the
  // holder (the unchosen buses) does not carry it along.
  bus.transform().setParent(nullptr, true);
  carControl = bus.getComponent<CarControl>();
  if (!carControl) {
    engine().log().error(where + ": bus '" + busPath + "' has no CarControl, so nothing is driven");
    return;
  }
  carControl->reverseWithGear = reverseWithGear;
}

void InputManager::everyFrame() {
  followOptions();
  handleKeys();
  handleBackKey();
  openPauseOnFocusLoss();
  // The slow-motion key freezes the bus on its last input. Once time runs at
  // its normal pace again, by whatever means (the key, the button, a resumed
  // pause, a restart), the bus must be driven again or it keeps its last
  // throttle and steering for good.
  if (Constants::isSlowMotion && engine().time().timeScale() == 1) Constants::isSlowMotion = false;
  if (Constants::isSlowMotion) return;
  const float dt = engine().time().deltaTime();
  // A keyboard or game-pad throttle starts the stopwatch as the on-screen pedal does:
  // otherwise a player on the keys would always be rated on a clock that never ran.
  if (!isReverseGear && axis("Vertical") > 0) startTimerOnce();
  motorInput = inputRules::throttle(motorInput, isAcceleratorPressed, isReversePressed, axis("Vertical"), dt);
  handbrakeValue = inputRules::handbrake(handbrakeValue, isHandBrakePressed, axis("Jump"), dt);
  steer(dt);
  if (CarControl* car = carControl.get()) car->applyInput(driveInput());
}

void InputManager::handleKeys() {
  bl::Input* input = engine().system<bl::Input>();
  if (!input) return;
  if (input->keyDown("t")) {
    bl::Time& time = engine().time();
    const bool slowDown = time.timeScale() == 1;
    time.setTimeScale(slowDown ? kSlowMotionScale : 1);
    Constants::isSlowMotion = slowDown;
  } else if (input->keyDown("c")) {
    SwitchCamera();
  }
  if (input->keyDown("z")) LeftIndicatorClicked();
  if (input->keyDown("x")) RightIndicatorClicked();
}

void InputManager::handleBackKey() {
  // The phone's back key reads as escape; a game pad's start button pauses too.
  bl::Input* input = engine().system<bl::Input>();
  if (!input || !(input->keyDown("escape") || input->keyDown("pad start"))) return;
  // Once the level has ended its own screen owns the back key.
  if (Constants::isLevelFail || Constants::isLevelComplete) return;
  if (!pauseDialog) {
    reportOnce("'pauseDialog' is not set, so the back key does nothing", false);
    return;
  }
  if (!pauseDialog->activeSelf()) {
    pauseDialog->setActive(true);
    pauseDialog->sendMessage("PauseClicked", {}, true);
  } else {
    pauseDialog->sendMessage("ResumeClicked", {}, true);
  }
}

void InputManager::followOptions() {
  const PlayerOptions options(engine());
  tuning_ = SteerTuning::from(options);
  const bl::Input* input = engine().system<bl::Input>();
  const bool pad = options.on(Option::GamePad) && (simulatedPad_ || (input && input->padsConnected() > 0));
  if (pad == padDriving_) return;
  padDriving_ = pad;
  // The pad's sticks and buttons drive; the on-screen controls would only cover the view.
  if (bl::Transform* layouts = object().transform().find("Controls")) layouts->object().setActive(!pad);
  isSteerLeftPressed = isSteerRightPressed = false;
}

void InputManager::openPauseOnFocusLoss() {
  const bl::Input* input = engine().system<bl::Input>();
  if (!input || !input->focusLost()) return;
  // A player who switched away must come back to a held game, not a crashed bus.
  if (Constants::isLevelFail || Constants::isLevelComplete || !pauseDialog || pauseDialog->activeSelf())
    return;
  pauseDialog->setActive(true);
  pauseDialog->sendMessage("PauseClicked", {}, true);
}

void InputManager::SimulateGamePad(bool connected) {
  simulatedPad_ = connected;
}

void InputManager::SimulateFocusLoss() {
  if (bl::Input* input = engine().system<bl::Input>()) input->loseFocus();
}

DriveInput InputManager::driveInput() const {
  // Layouts 1 and 2 are the on-screen controls; the tilt is shaped where it is read, and
  // the plain layout (the autopilot's way in) is given as it is.
  const bool onScreen = (controlNum == 0 || controlNum == 1) && !padDriving_;
  const float steering = onScreen ? shapeTouchSteering(steerValue, tuning_) : steerValue;
  return {motorInput, steering, handbrakeValue > inputRules::kHandbrakeHeldAbove};
}

void InputManager::steer(float dt) {
  if (padDriving_) {
    // The pad's stick is the "Horizontal" axis, whatever the on-screen layout.
    steerValue =
        inputRules::buttonSteering(steerValue, false, false, axis("Horizontal"), inputRules::buttonSteps(dt));
    return;
  }
  switch (controlNum) {
    case 0:
    case 1: {
      const inputRules::SteerSteps steps =
          controlNum == 0 ? inputRules::buttonSteps(dt) : inputRules::wheelSteps(dt);
      steerValue = inputRules::buttonSteering(steerValue, isSteerRightPressed, isSteerLeftPressed,
                                              axis("Horizontal"), steps);
      break;
    }
    case 2:
      if (const bl::Input* input = engine().system<bl::Input>()) {
        steerValue = tiltToSteering(input->acceleration().x, tuning_);
      }
      break;
    default:
      break;  // as SetSteerValue last set it
  }
}

float InputManager::axis(const char* name) const {
  const bl::Input* input = engine().system<bl::Input>();
  return input ? input->axis(name) : 0.0f;
}

void InputManager::AcceleratorDown(bl::Object* pedal) {
  if (isReverseGear) {
    isReversePressed = true;
    isAcceleratorPressed = false;
  } else {
    isAcceleratorPressed = true;
    isReversePressed = false;
    startTimerOnce();
  }
  tiltPedal(pedal, true);
}

void InputManager::startTimerOnce() {
  if (isTimerStarted) return;
  isTimerStarted = true;
  if (bl::Object* timer = engine().find("Time")) timer->sendMessage("StartTimer");
}

void InputManager::AcceleratorUp(bl::Object* pedal) {
  isAcceleratorPressed = false;
  if (isReverseGear) isReversePressed = false;
  tiltPedal(pedal, false);
}

void InputManager::ReverseDown(bl::Object* pedal) {
  isReversePressed = true;
  tiltPedal(pedal, true);
}

void InputManager::ReverseUp(bl::Object* pedal) {
  isReversePressed = false;
  tiltPedal(pedal, false);
}

void InputManager::HandbrakeDown(bl::Object* pedal) {
  isHandBrakePressed = true;
  tiltPedal(pedal, true);
}

void InputManager::HandbrakeUp(bl::Object* pedal) {
  isHandBrakePressed = false;
  tiltPedal(pedal, false);
}

void InputManager::HandbrakeDown() {
  isHandBrakePressed = true;
}
void InputManager::HandbrakeUp() {
  isHandBrakePressed = false;
}
void InputManager::SteerLeftDown() {
  isSteerLeftPressed = true;
}
void InputManager::SteerLeftUp() {
  isSteerLeftPressed = false;
}
void InputManager::SteerRightDown() {
  isSteerRightPressed = true;
}
void InputManager::SteerRightUp() {
  isSteerRightPressed = false;
}

void InputManager::tiltPedal(bl::Object* pedal, bool pressed) {
  if (pedal) pedal->sendMessage("Rotate", pressed ? kPedalPressed : kPedalReleased);
}

void InputManager::SwitchGear(bl::Object* buttonImage) {
  playEffect(gearSound, "gearSound");
  isReverseGear = !isReverseGear;
  if (CarControl* car = carControl.get()) car->isReverseGear = isReverseGear;
  bl::Image* image = buttonImage ? buttonImage->getComponent<bl::Image>() : nullptr;
  if (!image) {
    engine().log().error(
        "InputManager.SwitchGear on '" + object().path() + "': " +
        (buttonImage ? "'" + buttonImage->path() + "' has no Image" : std::string("no button given")) +
        " to show the gear on");
    return;
  }
  image->sprite = isReverseGear ? gearRImage : gearDImage;
}

void InputManager::SwitchCamera() {
  if (Sfx* player = sfx.get()) player->PlayButtonSound();
  if (!carCam) {
    reportOnce("'carCam' is not set, so the camera button does nothing");
    return;
  }
  engine().callMethod(*carCam, "ChangeCamera", {});
}

void InputManager::PlayHornSound() {
  playEffect(hornSound, "hornSound");
}

void InputManager::playEffect(const std::shared_ptr<bl::AudioClip>& clip, const char* what) {
  Sfx* player = sfx.get();
  if (!player) {
    reportOnce("finds no Sfx in the scene, so it plays no sounds", false);
    return;
  }
  if (!clip) {
    reportOnce(std::string("'") + what + "' is not set", false);
    return;
  }
  player->PlaySoundEffect(clip);
}

void InputManager::LeftIndicatorClicked() {
  if (CarControl* car = carControl.get()) car->ToggleLeftIndicator();
}

void InputManager::RightIndicatorClicked() {
  if (CarControl* car = carControl.get()) car->ToggleRightIndicator();
}

void InputManager::SlowMotion() {
  bl::Time& time = engine().time();
  time.setTimeScale(time.timeScale() != 1 ? 1 : kSlowMotionScale);
}

void InputManager::Restart() {
  engine().scenes().loadScene(engine().scenes().activeSceneName());
}

void InputManager::Reset() {
  isHandBrakePressed = false;
  isSteerLeftPressed = false;
  isSteerRightPressed = false;
  isAcceleratorPressed = false;
  isReversePressed = false;
}

void InputManager::SwitchControls(int layout) {
  controlNum = layout - 1;
  isSteerLeftPressed = false;
  isSteerRightPressed = false;
}

void InputManager::SetSteerValue(float value) {
  steerValue = inputRules::steering(value);
}

bool InputManager::IsAcceleratorPressed() const {
  return axis("Vertical") > 0 || isAcceleratorPressed;
}
bool InputManager::IsReversePressed() const {
  return axis("Vertical") < 0 || isReversePressed;
}
bool InputManager::IsHandBrakePressed() const {
  return axis("Jump") > 0 || isHandBrakePressed;
}

void InputManager::reportOnce(const std::string& problem, bool error) {
  if (!reported_.insert(problem).second) return;
  const std::string text = "InputManager on '" + object().path() + "': " + problem;
  if (error)
    engine().log().error(text);
  else
    engine().log().warning(text);
}

void InputManager::describe(bl::TypeBuilder<InputManager>& t) {
  using Self = InputManager;
  t.field("buses", &Self::buses)
      .field("gearDImage", &Self::gearDImage)
      .field("gearRImage", &Self::gearRImage)
      .field("reverseWithGear", &Self::reverseWithGear)
      .field("gearSound", &Self::gearSound)
      .field("pauseDialog", &Self::pauseDialog)
      .field("carCam", &Self::carCam)
      .field("hornSound", &Self::hornSound)
      .field("sfx", &Self::sfx)
      .message("AcceleratorDown", &Self::AcceleratorDown)
      .message("AcceleratorUp", &Self::AcceleratorUp)
      .message("ReverseDown", &Self::ReverseDown)
      .message("ReverseUp", &Self::ReverseUp)
      // A message name holds one argument type: the handbrake's is none, so
      // that a plain button can pull it; a handbrake image tilts itself.
      .message("HandbrakeDown", static_cast<void (Self::*)()>(&Self::HandbrakeDown))
      .message("HandbrakeUp", static_cast<void (Self::*)()>(&Self::HandbrakeUp))
      .message("SteerLeftDown", &Self::SteerLeftDown)
      .message("SteerLeftUp", &Self::SteerLeftUp)
      .message("SteerRightDown", &Self::SteerRightDown)
      .message("SteerRightUp", &Self::SteerRightUp)
      .message("SwitchGear", &Self::SwitchGear)
      .message("SwitchCamera", &Self::SwitchCamera)
      .message("PlayHornSound", &Self::PlayHornSound)
      .message("LeftIndicatorClicked", &Self::LeftIndicatorClicked)
      .message("RightIndicatorClicked", &Self::RightIndicatorClicked)
      .message("SlowMotion", &Self::SlowMotion)
      .message("Restart", &Self::Restart)
      .message("Reset", &Self::Reset)
      .message("SwitchControls", &Self::SwitchControls)
      .message("SetSteerValue", &Self::SetSteerValue)
      .message("SimulateGamePad", &Self::SimulateGamePad)
      .message("SimulateFocusLoss", &Self::SimulateFocusLoss)
      .readout("padDriving", [](const Self& m) { return m.padDriving_; });
}

}  // namespace busline
