#pragma once
// The driver input hub of a level scene, on the object named "InputManager".
// When the scene starts it switches on the bus the player chose and takes its
// drive model; every frame it turns the on-screen controls, the steering
// wheel, the tilt and the keyboard or game-pad axes into throttle, steering
// and handbrake and hands them to the bus. It also runs the gear button, the
// horn, the indicators, the camera switch, slow motion, restart and the back
// key (pause).
//
// Steering by control mode (the saved "Controls" minus 1): 0 the steering
// buttons and the axis "Horizontal"; 1 the on-screen wheel through
// "SetSteerValue", with the button rule still run on it (so the wheel has a
// dead band of a tenth of its turn); 2 the tilt; 3 and anything else only
// "SetSteerValue". Every rate is per second of game time.
#include <memory>
#include <set>
#include <string>

#include "options/steer_tuning.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/sprite.h"
#include "state/sfx.h"
#include "vehicle/car_control.h"
#include "vehicle/drive_input.h"
#include "vehicle/input/input_rules.h"

namespace busline {

class InputManager : public bl::Component {
 public:
  bl::Ref<bl::Object> buses;                 // parent of the buses: child i is bus number i
  std::shared_ptr<bl::Sprite> gearDImage;    // gear button in D
  std::shared_ptr<bl::Sprite> gearRImage;    // gear button in R
  bool reverseWithGear = false;              // copied into the drive model: its light rule
  std::shared_ptr<bl::AudioClip> gearSound;  // played on a gear switch
  bl::Ref<bl::Object> pauseDialog;           // shown by the back key
  bl::Ref<bl::Component> carCam;             // the camera rig's CarCam, told "ChangeCamera"
  std::shared_ptr<bl::AudioClip> hornSound;
  bl::Ref<Sfx> sfx;  // empty: the scene's first Sfx

  // Pedals. Each tilts its pedal with "Rotate" (35, 0, 0) on press, (0, 0, 0)
  // on release; a null pedal is only not tilted. In gear R the accelerator
  // reverses. The first accelerator press in D starts the level timer ("Time").
  // As messages they take the pedal's object ("arg": "@." in a button's data).
  void AcceleratorDown(bl::Object* pedal);
  void AcceleratorUp(bl::Object* pedal);
  void ReverseDown(bl::Object* pedal);
  void ReverseUp(bl::Object* pedal);
  void HandbrakeDown(bl::Object* pedal);
  void HandbrakeUp(bl::Object* pedal);
  // A handbrake without an image: nothing to tilt. These are the handbrake's
  // messages; a handbrake image bound to them tilts itself with "Rotate".
  void HandbrakeDown();
  void HandbrakeUp();
  void SteerLeftDown();
  void SteerLeftUp();
  void SteerRightDown();
  void SteerRightUp();
  // D <-> R, here and in the drive model; the button's image shows the new gear.
  void SwitchGear(bl::Object* buttonImage);
  void SwitchCamera();
  void PlayHornSound();
  // Each switches the bus's own indicator on or off (buttons, keys z and x;
  // q and e are taken by the desktop tilt).
  void LeftIndicatorClicked();
  void RightIndicatorClicked();
  // Time scale 1 <-> 0.1. Unlike the key it does not freeze the bus.
  void SlowMotion();
  void Restart();
  // Lets go of every held pedal and steering button; the gear and the values stay.
  void Reset();
  // Control mode = layout - 1; lets go of both steering buttons.
  void SwitchControls(int layout);
  void SetSteerValue(float value);
  // Headless runs have no pad to plug in: this stands in for one.
  void SimulateGamePad(bool connected);
  // As if the window lost its focus (the player switched away).
  void SimulateFocusLoss();

  bool IsAcceleratorPressed() const;  // the axis "Vertical" > 0, or the accelerator pedal
  bool IsReversePressed() const;      // the axis "Vertical" < 0, or reverse
  bool IsHandBrakePressed() const;    // the axis "Jump" > 0, or the handbrake

  // What the bus was last given, and the state behind it. The on-screen
  // controls' steering goes through the player's sensitivity and dead zone.
  DriveInput driveInput() const;
  // A game pad is connected and, as the player allows, drives instead of the on-screen controls.
  bool padDriving() const { return padDriving_; }
  float handbrakeLevel() const { return handbrakeValue; }
  int controlMode() const { return controlNum; }
  bool reverseGear() const { return isReverseGear; }
  bool timerStarted() const { return isTimerStarted; }
  CarControl* car() const { return carControl.get(); }

  void onCreate() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<InputManager>& t);

 private:
  void takeChosenBus();
  void handleKeys();
  void handleBackKey();
  void steer(float dt);
  void tiltPedal(bl::Object* pedal, bool pressed);
  void playEffect(const std::shared_ptr<bl::AudioClip>& clip, const char* what);
  float axis(const char* name) const;
  void startTimerOnce();
  void followOptions();
  void openPauseOnFocusLoss();
  void reportOnce(const std::string& problem, bool error = true);

  float motorInput = 0;      // -1 (full reverse) .. 1 (full forward)
  float steerValue = 0;      // -1 (full left) .. 1 (full right)
  float handbrakeValue = 0;  // 0 .. 1
  bool isSteerRightPressed = false;
  bool isSteerLeftPressed = false;
  bool isAcceleratorPressed = false;  // in gear D
  bool isReversePressed = false;      // the reverse pedal, or the accelerator in gear R
  bool isHandBrakePressed = false;
  bool isReverseGear = false;
  int controlNum = 0;
  bool isTimerStarted = false;
  bl::Ref<CarControl> carControl;
  SteerTuning tuning_;
  bool padDriving_ = false;
  bool simulatedPad_ = false;
  std::set<std::string> reported_;
};

}  // namespace busline
