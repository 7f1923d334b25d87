/*
 * Reads the steering options into plain factors and applies them to touch and tilt input, giving 0
 * for input that is not finite.
 */
#include "options/steer_tuning.h"

#include <algorithm>
#include <cmath>

#include "options/player_options.h"

namespace busline {

SteerTuning SteerTuning::from(const PlayerOptions& options) {
  return {options.steerSensitivity(), options.steerDeadZone(), options.tiltSensitivity(),
          options.tiltCentre()};
}

float shapeTouchSteering(float steer, const SteerTuning& tuning) {
  if (!std::isfinite(steer)) return 0;
  const float magnitude = std::fabs(steer);
  // The upper limit keeps the divisor below from reaching zero.
  const float deadZone = std::clamp(tuning.deadZone, 0.0f, 0.95f);
  if (magnitude <= deadZone) return 0;
  // With a dead zone of 0.2, a steer of 0.6 gives 0.4 / 0.8 = 0.5, and a sensitivity of 1.2 makes
  // it 0.6.
  const float outside = (std::min(magnitude, 1.0f) - deadZone) / (1 - deadZone);
  return std::copysign(std::min(outside * tuning.sensitivity, 1.0f), steer);
}

float tiltToSteering(float accelerationX, const SteerTuning& tuning) {
  if (!std::isfinite(accelerationX)) return 0;
  return std::clamp((accelerationX - tuning.tiltCentre) * tuning.tiltSensitivity, -1.0f, 1.0f);
}

}  // namespace busline
