#pragma once
// Quaternion and easing maths of the spline paths: logarithm, exponential and
// the squad blend of rotations, a slerp that also handles opposite rotations,
// and the sine ease-in / linear / sine ease-out of a segment's parameter.
// Quaternions here are plain four-vectors (x, y, z, w): not renormalised.
#include "platform/math/quat.h"

namespace busline {

class MathUtils {
 public:
  static float GetQuatLength(bl::Quat q);
  // The inverse of a unit quaternion.
  static bl::Quat GetQuatConjugate(bl::Quat q);
  static bl::Quat GetQuatLog(bl::Quat q);
  static bl::Quat GetQuatExp(bl::Quat q);
  // Spherical quadrangle interpolation from q0 to q1 with the intermediates a0, a1.
  static bl::Quat GetQuatSquad(float t, bl::Quat q0, bl::Quat q1, bl::Quat a0, bl::Quat a1);
  // The squad intermediate at q1 between its neighbours q0 and q2.
  static bl::Quat GetSquadIntermediate(bl::Quat q0, bl::Quat q1, bl::Quat q2);
  // Sine ease-in up to k1, linear to k2, sine ease-out after; t is clamped to 0..1
  // and the result always lies in 0..1.
  static float Ease(float t, float k1, float k2);
  static bl::Quat Slerp(bl::Quat p, bl::Quat q, float t);
};

}  // namespace busline
