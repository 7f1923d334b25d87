/*
 * Turns the input fields into wheel torques, steer angles, lights and skid sound once per physics
 * step. The fields arrive through applyInput(), and beforeEachStep may replace them before
 * anything reads them. A full step measures the speed, picks the steering lock, steers, drives,
 * brakes, then settles the skid sound, the handbrake and the lights. Speed and SteerAngle carry
 * results between these stages, so their order matters. Constants::isSlowMotion and
 * Constants::isGameOver cut the step short. The crash, recovery and game-over calls act outside
 * the step, on the same wheels, sounds and fields.
 */
#include "vehicle/car_control.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "state/constants.h"
#include "vehicle/child_lookup.h"

namespace busline {

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
constexpr float kSteerLockSpeed = 60;        // km/h up to which the larger lock applies
constexpr float kStartBrakeTorque = 100;     // N*m: the bus stands still until throttle is given
constexpr float kServiceBrakeTorque = 7000;  // N*m on each wheel while reversing against the roll
constexpr float kGameOverBrakeTorque = 100;  // N*m on the front wheels once out of fuel
// The handbrake lock rule compares with this literal lock, not with SteerAngleMax.
constexpr float kHandbrakeLockLimit = 35;  // degrees
constexpr float kEngineStartDelay = 2.3f;  // s from EnableSounds to the engine loop

// The three setters skip a missing wheel, so a bus with one left unwired still runs its step.
void setBrake(bl::WheelCollider* w, float torque) {
  if (w) w->brakeTorque = torque;
}
void setMotor(bl::WheelCollider* w, float torque) {
  if (w) w->motorTorque = torque;
}
void setSteer(bl::WheelCollider* w, float degrees) {
  if (w) w->steerAngle = degrees;
}

}  // namespace

// Both pressed flags come from the clamped motorInput, so they agree with it and are never true
// together. isReverseGear and reverseWithGear are left untouched.
void CarControl::applyInput(const DriveInput& input) {
  const DriveInput c = clamped(input);
  motorInput = c.motorInput;
  steerValue = c.steerValue;
  isHandBrakePressed = c.handbrake;
  isAcceleratorPressed = motorInput > 0;
  isReversePressed = motorInput < 0;
}

void CarControl::onFirstFrame() {
  _audioSource = object().getComponent<bl::AudioSource>();
  _rigidBody = object().getComponent<bl::RigidBody>();
  reportMissing();
  if (COM && _rigidBody) {
    const bl::Vec3 local = COM->transform().localPosition();
    const bl::Vec3 scale = transform().localScale();
    // Applies the scale of the bus to the marker's offset: a local y of -0.5 under a scale of 2
    // gives -1. This fits a marker that is a direct child of the bus.
    _rigidBody->setCenterOfMass({local.x * scale.x, local.y * scale.y, local.z * scale.z});
  }
  for (bl::WheelCollider* w : {Wheel_FL.get(), Wheel_FR.get(), Wheel_RL.get(), Wheel_RR.get()})
    setBrake(w, kStartBrakeTorque);
  // The two indicators are independent: both may be on at once.
  const bl::Ref<CarControl> self(this);
  const bl::Ref<bl::Object> owner(&object());
  if (leftIndicatorBtn) {
    // The handler tests its reference at each click; a bare this pointer could dangle if the
    // button outlived the bus.
    leftIndicatorBtn->onClick().add(owner, [self] {
      if (self) self->ToggleLeftIndicator();
    });
  }
  if (rightIndicatorBtn) {
    rightIndicatorBtn->onClick().add(owner, [self] {
      if (self) self->ToggleRightIndicator();
    });
  }
}

void CarControl::everyPhysicsStep() {
  // Also called in slow motion and after game over, before the early returns below.
  if (beforeEachStep) beforeEachStep(*this);
  // The wheels keep the torques and angles of the last full step.
  if (Constants::isSlowMotion) return;
  // Only the front brakes are written here; GameOver() is what clears the motor torque and the
  // steering on the wheels.
  if (Constants::isGameOver) {
    motorInput = 0;
    setBrake(Wheel_FL.get(), kGameOverBrakeTorque);
    setBrake(Wheel_FR.get(), kGameOverBrakeTorque);
    return;
  }
  if (!_rigidBody) return;
  const float metresPerSecond = length(_rigidBody->velocity());
  Speed = metresPerSecond * kMetresPerSecondToKmh;
  // Drag that grows with speed: it sets the top speed together with the engine torque.
  _rigidBody->setDrag(metresPerSecond / 100);
  // While the handbrake is held the lock belongs to handbrake(); working it out here would
  // overwrite that before the front wheels read it.
  if (!isHandBrakePressed) SteerAngle = steeringLockAt(Speed);
  steerFrontWheels();
  driveRearWheels();
  serviceBrake();
  updateSkidSound();
  // Comes after serviceBrake(), so that a held handbrake replaces the service brake torque on all
  // four wheels.
  handbrake();
  updateLights();
}

void CarControl::steerFrontWheels() {
  setSteer(Wheel_FL.get(), steerValue * SteerAngle);
  setSteer(Wheel_FR.get(), steerValue * SteerAngle);
}

// Exactly 60 km/h still gets the larger lock. There is no blend: with the defaults the lock drops
// from 35 to 15 degrees just above it.
float CarControl::steeringLockAt(float kmh) const {
  return kmh > kSteerLockSpeed ? SteerAngleMin : SteerAngleMax;
}

// Both limits are exclusive, and zero throttle is never cut. With the default caps, throttle -1 at
// 60 km/h is cut because 60 > 50, while throttle 1 at the same speed still drives.
bool CarControl::torqueCutAt(float kmh, float throttle) const {
  // Both caps test the unsigned speed: reversing against a fast forward roll gives no torque either.
  return (kmh > maxSpeed && throttle > 0) || (kmh > maxReverseSpeed && throttle < 0);
}

// Both rear wheels get the whole figure, not a half share: EngineTorque 600, a ratio of 4 and
// throttle 0.5 put 75 N*m on each. A cut skips gearedTorque(), so a bad ratio is not reported
// then.
void CarControl::driveRearWheels() {
  const float torque = torqueCutAt(Speed, motorInput) ? 0 : motorInput * gearedTorque();
  setMotor(Wheel_RL.get(), torque);
  setMotor(Wheel_RR.get(), torque);
}

void CarControl::serviceBrake() {
  float torque = 0;
  if (motorInput < 0) {
    // Positive rpm means the wheel still rolls forward, so reverse throttle brakes first; once it
    // stops or turns back, this torque becomes 0. Only this one wheel is asked.
    torque = Wheel_RR && Wheel_RR->rpm() > 0 ? kServiceBrakeTorque : 0;
  } else if (motorInput > 0) {
    torque = 0;
  } else {
    return;  // a released throttle keeps whatever brake the last step left
  }
  for (bl::WheelCollider* w : {Wheel_FL.get(), Wheel_FR.get(), Wheel_RL.get(), Wheel_RR.get()})
    setBrake(w, torque);
}

void CarControl::updateSkidSound() {
  if (!skidAudio) return;
  float slip = 0;
  bl::WheelHit hit;
  // Slip to either side counts, hence the absolute value. With Wheel_RR off the ground slip stays
  // 0, and with the default thresholds only the handbrake can then sound the skid.
  if (Wheel_RR && Wheel_RR->getGroundHit(hit)) slip = std::fabs(hit.sidewaysSlip);
  const bool skidding = slip > skidAtSlip || (isHandBrakePressed && Speed > skidAtSpeed);
  skidAudio->object().setActive(skidding);
}

void CarControl::handbrake() {
  if (isHandBrakePressed) {
    for (bl::WheelCollider* w : {Wheel_FL.get(), Wheel_FR.get(), Wheel_RL.get(), Wheel_RR.get()})
      setBrake(w, brakeTorque);
    // steerFrontWheels() has already run, so the new lock reaches the wheels in the next step.
    // With the defaults, braking above 60 km/h widens 15 degrees to 20, while a lock of 35 is not
    // below the limit and stays.
    if (SteerAngle < kHandbrakeLockLimit) SteerAngle = SteerAngleWhileBrake;
    return;
  }
  setBrake(Wheel_RL.get(), 0);
  setBrake(Wheel_RR.get(), 0);
  // If the handbrake is not held in the next full step either, steeringLockAt() replaces this
  // value before the wheels see it.
  if (SteerAngle == SteerAngleWhileBrake) SteerAngle = kHandbrakeLockLimit;
}

void CarControl::updateLights() {
  const float frontRpm = Wheel_FL ? Wheel_FL->rpm() : 0;
  // Reverse throttle while isReverseGear is false matches no case here and leaves the lights as
  // they were.
  if (reverseWithGear) {
    if (isHandBrakePressed) {
      ShowLigths(true, false);
    } else if (!isReversePressed) {
      ShowLigths(false, false);
    } else if (isReverseGear) {
      ShowLigths(false, true);
    }
    return;
  }
  // Throttle against the roll shows the brake lights, reverse throttle with the roll the reverse
  // lights. At exactly 0 rpm, or without Wheel_FL, only the handbrake can light anything.
  if (isReversePressed && frontRpm > 0) {
    ShowLigths(true, false);
  } else if (isReversePressed && frontRpm < 0) {
    ShowLigths(false, true);
  } else if (isAcceleratorPressed && frontRpm < 0) {
    ShowLigths(true, false);
  } else if (isHandBrakePressed) {
    ShowLigths(true, false);
  } else {
    ShowLigths(false, false);
  }
}

void CarControl::ShowLigths(bool brakeValue, bool reverseValue) {
  if (brakeLights) brakeLights->setActive(brakeValue);
  if (reverseLights) reverseLights->setActive(reverseValue);
}

float CarControl::gearedTorque() {
  const bool inRange = CurrentGear >= 0 && CurrentGear < static_cast<int>(GearRatio.size());
  const float ratio = inRange ? GearRatio[static_cast<size_t>(CurrentGear)] : 0;
  // An index out of range was turned into ratio 0 above, so it ends here too. isfinite() also
  // stops a NaN, which would pass the comparison with 0.
  if (ratio == 0 || !std::isfinite(ratio)) {
    // A zero or missing ratio would put an infinite torque on the wheels.
    if (!reportedGear_) {
      reportedGear_ = true;
      engine().log().error("CarControl on '" + object().path() +
                           "': GearRatio has no usable element at CurrentGear " +
                           std::to_string(CurrentGear) + " (" + std::to_string(GearRatio.size()) +
                           " elements); the bus gets no motor torque");
    }
    return 0;
  }
  return EngineTorque / ratio;
}

void CarControl::EnableSounds() {
  if (bl::Object* sounds = findChildDeep(object(), "Sounds")) {
    sounds->setActive(true);
  } else {
    engine().log().error("CarControl on '" + object().path() + "': no child \"Sounds\" to switch on");
  }
  // A call before onFirstFrame() would find _rigidBody empty and could not release the physics.
  if (!_rigidBody) _rigidBody = object().getComponent<bl::RigidBody>();
  if (_rigidBody) _rigidBody->setKinematic(false);
  startSequence(startEngineLater());
}

bl::Sequence CarControl::startEngineLater() {
  co_await bl::waitSeconds(kEngineStartDelay);
  // Looked up after the wait, so that no plain pointer is carried across 2.3 s in which the object
  // could be destroyed.
  bl::Object* sounds = findChildDeep(object(), "Sounds");
  bl::Object* engineSound = sounds ? findChildDeep(*sounds, "Engine") : nullptr;
  if (engineSound) {
    engineSound->setActive(true);
  } else {
    engine().log().error("CarControl on '" + object().path() + "': no child \"Engine\" under \"Sounds\"");
  }
}

void CarControl::RecoverCar() {
  if (skidAudio) skidAudio->setEnabled(true);
  if (engineAudio) engineAudio->unPause();
  if (blinkLights) blinkLights->setActive(false);
}

void CarControl::CarCrashed() {
  // The source is switched off, not its object, because updateSkidSound() goes on switching the
  // object.
  if (skidAudio) skidAudio->setEnabled(false);
  if (engineAudio) engineAudio->pause();
  if (hitAudio) hitAudio->play();
  if (blinkLights) blinkLights->setActive(true);
}

void CarControl::GameOver() {
  setMotor(Wheel_RL.get(), 0);
  setMotor(Wheel_RR.get(), 0);
  setSteer(Wheel_FL.get(), 0);
  setSteer(Wheel_FR.get(), 0);
  SteerAngle = 0;
  motorInput = 0;
  steerValue = 0;
  isAcceleratorPressed = false;
  isReversePressed = false;
  isHandBrakePressed = false;
  if (bl::Object* audio = findChildDeep(object(), "Audio")) audio->setActive(false);
  // With slow motion left on, everyPhysicsStep() would return before its game-over branch and
  // never set the front brakes.
  Constants::isSlowMotion = false;
  bl::Object* skid = findChildDeep(object(), "SkidAudio");
  if (bl::AudioSource* source = skid ? skid->getComponent<bl::AudioSource>() : nullptr) source->stop();
}

void CarControl::PlaySound() {
  if (_audioSource) _audioSource->pitch = pitchVal;
  // The exact float comparison works because pitchVal only ever holds one of these two literals.
  // Just the pitch is set; no playback is started here.
  pitchVal = pitchVal == 1.2f ? 0.9f : 1.2f;
}

void CarControl::ToggleLeftIndicator() {
  if (leftIndicator) leftIndicator->setActive(!leftIndicator->activeSelf());
}

void CarControl::ToggleRightIndicator() {
  if (rightIndicator) rightIndicator->setActive(!rightIndicator->activeSelf());
}

void CarControl::reportMissing() {
  std::string missing;
  auto need = [&missing](bool present, const char* name) {
    if (!present) missing += missing.empty() ? name : std::string(", ") + name;
  };
  need(static_cast<bool>(Wheel_FL), "Wheel_FL");
  need(static_cast<bool>(Wheel_FR), "Wheel_FR");
  need(static_cast<bool>(Wheel_RL), "Wheel_RL");
  need(static_cast<bool>(Wheel_RR), "Wheel_RR");
  need(static_cast<bool>(COM), "COM");
  need(static_cast<bool>(_rigidBody), "a rigid body on the bus");
  if (!missing.empty()) {
    engine().log().error("CarControl on '" + object().path() + "' is missing " + missing +
                         "; the bus drives without them");
  }
}

void CarControl::describe(bl::TypeBuilder<CarControl>& t) {
  // The strings are the names used from outside: ContinueFromCrash() sends "RecoverCar" by that
  // text, so a renamed message must change at both ends.
  t.field("Wheel_FL", &CarControl::Wheel_FL)
      .field("Wheel_FR", &CarControl::Wheel_FR)
      .field("Wheel_RL", &CarControl::Wheel_RL)
      .field("Wheel_RR", &CarControl::Wheel_RR)
      .field("GearRatio", &CarControl::GearRatio)
      .field("CurrentGear", &CarControl::CurrentGear)
      .field("EngineTorque", &CarControl::EngineTorque)
      .field("SteerAngleMax", &CarControl::SteerAngleMax)
      .field("SteerAngleMin", &CarControl::SteerAngleMin)
      .field("SteerAngleWhileBrake", &CarControl::SteerAngleWhileBrake)
      .field("brakeTorque", &CarControl::brakeTorque)
      .field("SteerAngle", &CarControl::SteerAngle)
      .field("COM", &CarControl::COM)
      .field("Speed", &CarControl::Speed)
      .field("maxSpeed", &CarControl::maxSpeed)
      .field("maxReverseSpeed", &CarControl::maxReverseSpeed)
      .field("skidAtSpeed", &CarControl::skidAtSpeed)
      .field("skidAtSlip", &CarControl::skidAtSlip)
      .field("engineAudio", &CarControl::engineAudio)
      .field("skidAudio", &CarControl::skidAudio)
      .field("hitAudio", &CarControl::hitAudio)
      .field("reverseWithGear", &CarControl::reverseWithGear)
      .field("brakeLights", &CarControl::brakeLights)
      .field("reverseLights", &CarControl::reverseLights)
      .field("blinkLights", &CarControl::blinkLights)
      .field("rightIndicator", &CarControl::rightIndicator)
      .field("leftIndicator", &CarControl::leftIndicator)
      .field("rightIndicatorBtn", &CarControl::rightIndicatorBtn)
      .field("leftIndicatorBtn", &CarControl::leftIndicatorBtn)
      .field("motorInput", &CarControl::motorInput)
      .field("steerValue", &CarControl::steerValue)
      .field("isAcceleratorPressed", &CarControl::isAcceleratorPressed)
      .field("isReversePressed", &CarControl::isReversePressed)
      .field("isHandBrakePressed", &CarControl::isHandBrakePressed)
      .field("isReverseGear", &CarControl::isReverseGear)
      .message("EnableSounds", &CarControl::EnableSounds)
      .message("RecoverCar", &CarControl::RecoverCar)
      .message("CarCrashed", &CarControl::CarCrashed)
      .message("GameOver", &CarControl::GameOver)
      .message("PlaySound", &CarControl::PlaySound)
      .message("ToggleLeftIndicator", &CarControl::ToggleLeftIndicator)
      .message("ToggleRightIndicator", &CarControl::ToggleRightIndicator);
}

}  // namespace busline
