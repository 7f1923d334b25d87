#pragma once
// Device acceleration in g along the screen's axes as the player sees them
// (x right, y up, z out of the screen), gravity included and pointing down:
// a phone lying face up reads (0, 0, -1); tilting its right edge down makes x
// positive. Without a sensor, keys or a pad stick tilt an imagined phone.
#include "platform/math/vec.h"

namespace bl {

// An SDL accelerometer reading (m/s^2, the device's natural axes) turned to
// the screen's axes for the display orientation (an SDL_DisplayOrientation).
Vec3 accelerationFromSensor(const float metresPerSecond2[3], int displayOrientation);

// A phone lying face up, rolled about its long axis by keys or a stick.
class TiltEmulator {
 public:
  float maxTilt = 90;    // degrees each way
  float tiltRate = 180;  // degrees/s while a key is held or released

  // `direction` -1, 0 or 1 from keys; `stick` -1..1 (0 when centred) overrides the keys.
  void update(int direction, float stick, float seconds);
  Vec3 acceleration() const;
  float tilt() const { return tilt_; }  // degrees, positive = right edge down

 private:
  float tilt_ = 0;
};

}  // namespace bl
