/*
 * Turns key directions and stick readings into axis values, and lists the three axes a game starts
 * with. stepAxis keeps no state: the caller passes in last frame's value and stores the result.
 */
#include "platform/input/input_axis.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace bl {

float stepAxis(float value, int direction, float seconds, const AxisSettings& settings) {
  if (direction == 0) return moveTowards(value, 0, settings.gravity * seconds);
  const float target = static_cast<float>(direction);
  // Without this, reversing from 0.8 at 3 units/s would go on pushing the old way for about 0.27
  // s.
  if (settings.snap && value * target < 0) value = 0;
  return moveTowards(value, target, settings.sensitivity * seconds);
}

float applyDeadZone(float stick, float deadZone) {
  const float magnitude = std::fabs(stick);
  // A dead zone of 1 leaves no travel to stretch and would divide by zero below.
  if (magnitude <= deadZone || deadZone >= 1) return 0;
  // With a dead zone of 0.19, -0.595 gives (0.595 - 0.19) / 0.81 = 0.5, then its sign back: -0.5.
  return std::copysign(std::min(1.0f, (magnitude - deadZone) / (1 - deadZone)), stick);
}

std::vector<AxisSettings> defaultAxes() {
  AxisSettings horizontal;
  horizontal.name = "Horizontal";
  horizontal.positive = {"right", "d", "pad right"};
  horizontal.negative = {"left", "a", "pad left"};
  horizontal.padAxis = SDL_CONTROLLER_AXIS_LEFTX;

  AxisSettings vertical;
  vertical.name = "Vertical";
  vertical.positive = {"up", "w", "pad up"};
  vertical.negative = {"down", "s", "pad down"};
  vertical.padAxis = SDL_CONTROLLER_AXIS_LEFTY;
  vertical.invertPadAxis = true;

  AxisSettings jump;
  jump.name = "Jump";
  jump.positive = {"space", "pad a"};

  return {horizontal, vertical, jump};
}

}  // namespace bl
