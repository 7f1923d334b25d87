/*
 * Blends rotations and eases the time of a path segment. The logarithm turns a unit quaternion
 * into its axis scaled by half the rotation angle, a form that can be averaged by plain addition,
 * and the exponential turns it back. The squad intermediates are built that way, then blended by
 * three slerps. Nothing here keeps state.
 */
#include "cutscene/math_utils.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace busline {

namespace {

using bl::Quat;

constexpr float kSineFloor = 0.0001f;    // below this sin(angle) counts as zero
constexpr float kSlerpFloor = 0.00001f;  // 1 +- cos within this: (near) equal or opposite rotations

Quat scaled(Quat q, float k) {
  return {q.x * k, q.y * k, q.z * k, q.w * k};
}

Quat added(Quat a, Quat b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

}  // namespace

float MathUtils::GetQuatLength(Quat q) {
  return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

Quat MathUtils::GetQuatConjugate(Quat q) {
  return {-q.x, -q.y, -q.z, q.w};
}

Quat MathUtils::GetQuatLog(Quat q) {
  Quat result{q.x, q.y, q.z, 0};
  // Keeps acos within its domain when rounding pushes w to 1 or past it. Near angle 0 theta /
  // sin(theta) tends to 1, so x, y, z can stay unscaled.
  if (std::fabs(q.w) < 1) {
    const float theta = std::acos(q.w);
    const float sinTheta = std::sin(theta);
    if (std::fabs(sinTheta) > kSineFloor) {
      const float k = theta / sinTheta;
      result.x *= k;
      result.y *= k;
      result.z *= k;
    }
  }
  return result;
}

Quat MathUtils::GetQuatExp(Quat q) {
  const float a = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  const float sinA = std::sin(a);
  Quat result{q.x, q.y, q.z, std::cos(a)};
  if (std::fabs(sinA) > kSineFloor) {
    const float k = sinA / a;
    result.x *= k;
    result.y *= k;
    result.z *= k;
  }
  return result;
}

Quat MathUtils::GetQuatSquad(float t, Quat q0, Quat q1, Quat a0, Quat a1) {
  const Quat p = Slerp(q0, q1, t);
  const Quat q = Slerp(a0, a1, t);
  // The weight is 0 at both ends, so the curve meets q0 and q1 there; at t = 0.5 it is 0.5.
  return Slerp(p, q, 2 * t * (1 - t));
}

Quat MathUtils::GetSquadIntermediate(Quat q0, Quat q1, Quat q2) {
  const Quat inv = GetQuatConjugate(q1);
  const Quat l0 = GetQuatLog(inv * q0);
  const Quat l2 = GetQuatLog(inv * q2);
  const Quat s = scaled(added(l0, l2), -0.25f);
  return q1 * GetQuatExp(s);
}

float MathUtils::Ease(float t, float k1, float k2) {
  constexpr float kHalfPi = bl::kPi * 0.5f;
  constexpr float kTwoOverPi = 2 / bl::kPi;
  // Outside 0..1 the sine pieces turn back (and at k1 = 0 or k2 = 1 divide by
  // zero): a long frame must not push the camera past the segment's end.
  t = bl::clamp01(t);
  // The unscaled curve's value at t = 1; dividing by it makes the result end at 1. With k1 = k2 =
  // 0.5, f is about 0.637 and t = 0.25 gives 0.093 / 0.637, about 0.15.
  const float f = 2 * k1 / bl::kPi + k2 - k1 + 2 * (1 - k2) / bl::kPi;
  if (f <= 0) return t;
  float s;
  if (t < k1) {
    s = k1 * kTwoOverPi * (std::sin((t / k1) * kHalfPi - kHalfPi) + 1);
  } else if (t < k2) {
    s = 2 * k1 / bl::kPi + t - k1;
  } else if (k2 >= 1) {
    s = f;
  } else {
    s = 2 * k1 / bl::kPi + k2 - k1 + (1 - k2) * kTwoOverPi * std::sin(((t - k2) / (1 - k2)) * kHalfPi);
  }
  return bl::clamp01(s / f);
}

Quat MathUtils::Slerp(Quat p, Quat q, float t) {
  const float c = bl::dot(p, q);
  if (1 + c > kSlerpFloor) {
    float k0, k1;
    // Nearly equal rotations blend linearly, because sinOmega would be close to 0; this also keeps
    // a c above 1 away from acos.
    if (1 - c > kSlerpFloor) {
      const float omega = std::acos(c);
      const float sinOmega = std::sin(omega);
      k0 = std::sin((1 - t) * omega) / sinOmega;
      k1 = std::sin(t * omega) / sinOmega;
    } else {
      k0 = 1 - t;
      k1 = t;
    }
    return added(scaled(p, k0), scaled(q, k1));
  }
  const float k0 = std::sin((1 - t) * bl::kPi * 0.5f);
  const float k1 = std::sin(t * bl::kPi * 0.5f);
  // Perpendicular to p (the products in their dot product cancel), which gives the turn a definite
  // plane where p and q alone define none.
  const Quat r{-p.y, p.x, -p.w, p.z};
  return added(scaled(p, k0), scaled(r, k1));
}

}  // namespace busline
