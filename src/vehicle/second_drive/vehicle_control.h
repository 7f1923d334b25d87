#pragma once
// The keyboard-only drive model: ignition key "i" (turn, start, stop), the
// "Horizontal" and "Vertical" axes, automatic gears or manual ones ("m"/"n"
// switch, "a"/"z" shift), the "Jump" button as handbrake. The front wheels
// steer with a lock that narrows with speed; the rear wheels drive.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/wheel_collider.h"

namespace busline {

class VehicleControl : public bl::Component {
 public:
  int bhp = 0;                     // engine power factor (drive torque = gear ratio x bhp, N*m)
  float torque = 0;                // N*m, the drive torque now (worked out)
  int brakeTorque = 0;             // N*m per braked wheel
  std::vector<float> gearRatio;    // one per gear; at least one
  int currentGear = 0;             // index into gearRatio
  bool ignP1 = false;              // ignition key turned
  bool IgnP2 = false;              // engine started
  bl::Ref<bl::Object> IgnBeep;     // ignition beep (an audio source)
  bl::Ref<bl::Object> IgnMain;     // starter (an audio source, its clip played once)
  bl::Ref<bl::Object> idleSound;   // engine idle (a looping audio source)
  bl::Ref<bl::Object> turboSound;  // turbo whine, pitched by rpm
  bl::Ref<bl::WheelCollider> FL, FR, RL, RR;
  float currentSpeed = 0;  // km/h, never negative
  int maxSpeed = 0;        // km/h: drive only below
  int maxRevSpeed = 0;     // km/h: drive only above (negative lets the vehicle move off)
  float SteerAngle = 0;    // degrees, the steering lock now
  bool engineIsOn = false;
  bool isManual = false;
  float engineRPM = 0;
  float gearUpRPM = 0;    // automatic up-shift point; drive is cut above it
  float gearDownRPM = 0;  // automatic down-shift point
  bl::Ref<bl::AudioSource> skidAudio;

  // 13 degrees at rest, one less every 10 km/h, 2 degrees from 100 km/h.
  static float steeringLock(float speedKmh);
  // The turbo's pitch for an rpm, 0.5 to 2; 0.5 without an up-shift point.
  static float turboPitch(float rpm, float gearUpRpm);

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<VehicleControl>& t);

 private:
  void turnKey();
  void drive(float throttle);
  void manualStep(bool up, bool down);
  void automaticStep();
  float ratio() const { return gearRatio[static_cast<size_t>(currentGear)]; }
  bl::AudioSource* source(const bl::Ref<bl::Object>& holder) const;

  bl::Ref<bl::Object> com_;
  bool usable_ = false;
};

}  // namespace busline
