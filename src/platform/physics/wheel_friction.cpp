/*
 * Turns slip into a friction coefficient by a curve whose pieces meet at the extremum and the
 * asymptote.
 */
#include "platform/physics/wheel_friction.h"

#include <algorithm>
#include <cmath>

namespace bl {

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::fabs(slip);
  float value;
  if (s <= 0) {
    value = 0;
  } else if (s < extremumSlip) {
    // Rises with slope 2 * extremumValue / extremumSlip and flattens into the peak.
    float t = s / extremumSlip;
    // With the defaults, slip 0.2 gives t = 0.5 and 0.75.
    value = extremumValue * t * (2 - t);
  } else if (s < asymptoteSlip) {
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    // The slope is zero at both ends, so neither join has a kink.
    value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
  } else {
    value = asymptoteValue;
  }
  return value * stiffness;
}

float WheelFrictionCurve::peak() const {
  return std::max(extremumValue, asymptoteValue) * stiffness;
}

}  // namespace bl
