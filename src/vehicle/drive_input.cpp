/*
 * Brings driver input into range.
 */
#include "vehicle/drive_input.h"

#include <algorithm>
#include <cmath>

namespace busline {

namespace {

float unit(float v) {
  // std::clamp would hand a NaN back unchanged, so it is caught first.
  return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

DriveInput clamped(const DriveInput& input) {
  return {unit(input.motorInput), unit(input.steerValue), input.handbrake};
}

}  // namespace busline
