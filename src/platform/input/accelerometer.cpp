#include "platform/input/accelerometer.h"

#include <SDL.h>

#include <cmath>

#include "platform/math/mathf.h"

namespace bl {

Vec3 accelerationFromSensor(const float metresPerSecond2[3], int displayOrientation) {
  // SDL reports the push that holds the device up (+z face up); the game wants gravity's direction.
  const float x = -metresPerSecond2[0] / SDL_STANDARD_GRAVITY;
  const float y = -metresPerSecond2[1] / SDL_STANDARD_GRAVITY;
  const float z = -metresPerSecond2[2] / SDL_STANDARD_GRAVITY;
  switch (displayOrientation) {
    case SDL_ORIENTATION_LANDSCAPE:
      return {-y, x, z};  // turned with its right edge up
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
      return {y, -x, z};  // turned with its left edge up
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
      return {-x, -y, z};
    default:
      return {x, y, z};
  }
}

void TiltEmulator::update(int direction, float stick, float seconds) {
  const float target =
      stick != 0 ? clamp(stick, -1.0f, 1.0f) * maxTilt : static_cast<float>(direction) * maxTilt;
  tilt_ = moveTowards(tilt_, target, tiltRate * seconds);
}

Vec3 TiltEmulator::acceleration() const {
  const float radians = tilt_ * kDeg2Rad;
  return {std::sin(radians), 0, -std::cos(radians)};
}

}  // namespace bl
