#pragma once
// Tyre friction curves and the suspension spring of a wheel collider.
//
// A friction curve maps slip to a friction coefficient (force per newton of
// load): it rises from 0 to the extremum, falls to the asymptote and stays
// there. Forward slip is the slip ratio (wheel surface speed minus ground
// speed, over the ground speed); sideways slip is the slip angle in radians.
#include "platform/core/field_traits.h"

namespace bl {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;    // slip of the peak (ratio or radians, > 0)
  float extremumValue = 1.0f;   // coefficient at the peak, 0..3
  float asymptoteSlip = 0.8f;   // slip from which the coefficient stays at the asymptote (> extremumSlip)
  float asymptoteValue = 0.5f;  // coefficient of a sliding tyre, 0..3
  float stiffness = 1.0f;       // multiplies the whole curve (surface grip), 0..3

  // Coefficient at a slip of either sign; smooth (Hermite) between the key points.
  float evaluate(float slip) const;
  // The largest coefficient of the curve.
  float peak() const;

  static WheelFrictionCurve forwardDefault() { return {}; }
  static WheelFrictionCurve sidewaysDefault() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

// The suspension: a spring and damper along the wheel's down axis that holds
// the wheel at `targetPosition` of its travel under the vehicle's static load.
// Give it by frequency and damping ratio (preferred: independent of the mass
// the wheel carries), or by raw stiffness and damping when frequency is 0.
struct SuspensionSpring {
  float frequency = 1.5f;       // Hz, 0.5..5; 0 uses spring and damper below
  float dampingRatio = 0.5f;    // 0..2 (1: critically damped)
  float spring = 35000.0f;      // N/m, used when frequency is 0
  float damper = 4500.0f;       // N*s/m, used when frequency is 0
  float targetPosition = 0.5f;  // rest point along the travel: 0 fully extended, 1 fully compressed
};

template <>
struct FieldTraits<WheelFrictionCurve> : DefaultCopy<WheelFrictionCurve> {
  static constexpr const char* kind = "frictionCurve";
  static bool read(const Json& j, WheelFrictionCurve& out, LoadContext& ctx);
  static Json write(const WheelFrictionCurve& v);
};

template <>
struct FieldTraits<SuspensionSpring> : DefaultCopy<SuspensionSpring> {
  static constexpr const char* kind = "suspensionSpring";
  static bool read(const Json& j, SuspensionSpring& out, LoadContext& ctx);
  static Json write(const SuspensionSpring& v);
};

}  // namespace bl
