/*
 * Each rule is a pure function of the last value, the held flags and the raw axis, so the caller
 * has to keep the result and pass it in again next frame. The tests run in order of priority, and
 * the clamp range of a branch makes a value stop at 0 or at full travel.
 */
#include "vehicle/input/input_rules.h"

#include <algorithm>
#include <cmath>

namespace busline::inputRules {

float throttle(float motorInput, bool acceleratorHeld, bool reverseHeld, float verticalAxis, float dt) {
  const float step = kPedalRate * dt;
  if (acceleratorHeld) return std::clamp(motorInput + step, -1.0f, 1.0f);
  if (motorInput > 0 && verticalAxis == 0) return std::clamp(motorInput - step, 0.0f, 1.0f);
  // With the axis at 0, a positive throttle runs out first: from 0.5 with a step of 0.4 the frames
  // give 0.1, 0 and then -0.4.
  if (reverseHeld) return std::clamp(motorInput - step, -1.0f, 1.0f);
  if (motorInput < 0 && verticalAxis == 0) return std::clamp(motorInput + step, -1.0f, 0.0f);
  return std::clamp(verticalAxis, -1.0f, 1.0f);
}

float handbrake(float value, bool held, float jumpAxis, float dt) {
  const float step = kPedalRate * dt;
  if (held)
    value += step;
  else if (value > 0 && jumpAxis == 0)
    value -= step;
  else
    value = jumpAxis;
  return std::clamp(value, 0.0f, 1.0f);
}

SteerSteps buttonSteps(float dt) {
  return {kSteerBuildUpRate * dt, kSteerReturnRate * dt};
}

SteerSteps wheelSteps(float dt) {
  return {kSteerBuildUpRate * dt, kWheelDeadBand};
}

float buttonSteering(float steerValue, bool rightHeld, bool leftHeld, float horizontalAxis,
                     SteerSteps steps) {
  if (rightHeld) return std::clamp(steerValue + steps.buildUp, 0.0f, 1.0f);
  if (leftHeld) return std::clamp(steerValue - steps.buildUp, -1.0f, 0.0f);
  if (horizontalAxis == 0 && steerValue > 0) return std::clamp(steerValue - steps.back, 0.0f, 1.0f);
  if (horizontalAxis == 0 && steerValue < 0) return std::clamp(steerValue + steps.back, -1.0f, 0.0f);
  return std::clamp(horizontalAxis, -1.0f, 1.0f);
}

float tiltSteering(float accelerationX) {
  return steering(accelerationX);
}

float steering(float value) {
  // NaN compares false with both bounds, so clamp alone would let it through.
  return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

}  // namespace busline::inputRules
