#pragma once
// The drive model of the player's bus, in one fixed gear. The driver writes
// the input fields every frame; every physics step they become motor torque
// on the rear wheels, brake torque on all four and steer angle on the front
// pair. It also switches the brake, reverse and indicator lights and the skid
// sound, and keeps the speed that the engine sound and the wheels read.
//
// The bus object has the children "Sounds" (with "Engine"), "Audio" and
// "SkidAudio" (an object with an audio source), looked up by name.
#include <functional>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/button.h"
#include "vehicle/drive_input.h"

namespace busline {

class CarControl : public bl::Component {
 public:
  bl::Ref<bl::WheelCollider> Wheel_FL, Wheel_FR;  // steer and brake
  bl::Ref<bl::WheelCollider> Wheel_RL, Wheel_RR;  // drive and brake
  std::vector<float> GearRatio;                   // the element at CurrentGear divides EngineTorque; not 0
  int CurrentGear = 0;                            // never changed by the drive model
  float EngineTorque = 600;                       // N*m before the gear division
  float SteerAngleMax = 35;                       // degrees, steering lock up to 60 km/h
  float SteerAngleMin = 15;                       // degrees, steering lock above 60 km/h
  float SteerAngleWhileBrake = 20;                // degrees, lock while the handbrake is held
  float brakeTorque = 19500;                      // N*m, handbrake on each wheel
  float SteerAngle = 0;                           // degrees, current lock; worked out every step
  bl::Ref<bl::Object> COM;                        // marker whose local position gives the centre of mass
  float Speed = 0;                                // km/h, never negative
  float maxSpeed = 150;                           // km/h, above it no forward torque
  float maxReverseSpeed = 50;                     // km/h, above it no reverse torque
  float skidAtSpeed = 35;                         // km/h, above it the handbrake skids
  float skidAtSlip = 5;                           // m/s, sideways slip of a rear wheel above which it skids
  bl::Ref<bl::AudioSource> engineAudio;
  bl::Ref<bl::AudioSource> skidAudio;  // its object is switched on while skidding
  bl::Ref<bl::AudioSource> hitAudio;
  bool reverseWithGear = false;                    // light rule, copied from the driver input
  bl::Ref<bl::Object> brakeLights, reverseLights;  // optional
  bl::Ref<bl::Object> blinkLights;                 // hazard blinkers, shown after a crash
  bl::Ref<bl::Object> rightIndicator, leftIndicator;
  bl::Ref<bl::Button> rightIndicatorBtn, leftIndicatorBtn;  // on-screen indicator switches

  // Written by the driver input every frame.
  float motorInput = 0;               // -1 (full reverse) .. 1 (full forward)
  float steerValue = 0;               // -1 (full left) .. 1 (full right)
  bool isAcceleratorPressed = false;  // motorInput > 0
  bool isReversePressed = false;      // motorInput < 0
  bool isHandBrakePressed = false;
  bool isReverseGear = false;  // the gear button shows R

  // Runs first in every physics step, on the input fields that step is about to read: a replay
  // records them here, or puts back the recorded ones.
  std::function<void(CarControl&)> beforeEachStep;

  // Writes the input fields as the driver input does, from values kept in range.
  void applyInput(const DriveInput& input);
  // The steering lock (degrees) at this speed (km/h) while the handbrake is not held.
  float steeringLockAt(float kmh) const;
  // True when no motor torque is given at this speed (km/h) for this throttle.
  bool torqueCutAt(float kmh, float throttle) const;

  // Driving begins: sounds on, physics released, the engine loop 2.3 s later.
  void EnableSounds();
  // Back on the road after a crash.
  void RecoverCar();
  void CarCrashed();
  // Out of fuel: the bus is held and quiet.
  void GameOver();
  // Alternates the pitch of the root's audio source: 1.2, 0.9, 1.2, ...
  void PlaySound();
  void ShowLigths(bool brakeValue, bool reverseValue);
  // What a click on an indicator switch does: each toggles its own light, on or off.
  void ToggleLeftIndicator();
  void ToggleRightIndicator();

  void onFirstFrame() override;
  void everyPhysicsStep() override;

  static void describe(bl::TypeBuilder<CarControl>& t);

 private:
  bl::Sequence startEngineLater();
  void steerFrontWheels();
  void driveRearWheels();
  void serviceBrake();
  void updateSkidSound();
  void handbrake();
  void updateLights();
  // The torque of step 7, or 0 (reported once) when the gear ratio cannot divide it.
  float gearedTorque();
  void reportMissing();

  float pitchVal = 1.2f;
  bl::Ref<bl::AudioSource> _audioSource;
  bl::Ref<bl::RigidBody> _rigidBody;
  bool reportedGear_ = false;
};

}  // namespace busline
