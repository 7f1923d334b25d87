/*
 * Converts between quaternions, Euler angles, axis-angle and direction vectors, and interpolates
 * rotations. lookRotation builds an orthonormal basis for fromBasis and falls back on
 * fromToRotation when the basis is undefined. rotateTowards measures with angle and moves with
 * slerpUnclamped, which hands nearly equal inputs to lerpUnclamped. Degenerate input, such as a
 * zero direction, yields a defined rotation instead of a division by zero.
 */
#include "platform/math/quat.h"

#include <algorithm>

namespace bl {

Quat fromEuler(Vec3 e) {
  const Quat qx = angleAxis(e.x, Vec3::right());
  const Quat qy = angleAxis(e.y, Vec3::up());
  const Quat qz = angleAxis(e.z, Vec3::forward());
  return qy * qx * qz;
}

namespace {
double wrap360(double deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
  double r = std::fmod(deg, 360.0);
  if (r < 0) r += 360.0;
  return r;
}
float wrap360f(double deg) {
  float r = static_cast<float>(wrap360(deg));
  if (r >= 360.0f || r == 0.0f) r = 0.0f;  // rounding up to 360, and -0
  return r;
}
}  // namespace

Vec3 toEuler(Quat qf) {
  // Rotation matrix R = Ry * Rx * Rz in the homogeneous form (scaled by |q|^2), in double:
  // only ratios enter atan2, so a not-quite-unit q causes no error near the poles.
  const double x = qf.x, y = qf.y, z = qf.z, w = qf.w;
  const double xx = x * x, yy = y * y, zz = z * z, ww = w * w;
  const double r00 = ww + xx - yy - zz, r02 = 2 * (x * z + w * y);
  const double r10 = 2 * (x * y + w * z), r11 = ww - xx + yy - zz;
  const double r12 = 2 * (y * z - w * x);
  const double r20 = 2 * (x * z - w * y), r22 = ww - xx - yy + zz;
  const double n = ww + xx + yy + zz;
  if (n < 1e-30) return {};
  const double rad2deg = 180.0 / 3.14159265358979323846;
  const double cx = std::sqrt(r10 * r10 + r11 * r11);  // |cos(x)| * n
  double ex, ey, ez;
  // cx carries the factor n, so the threshold does too. It is met within about 0.0006 degrees of a
  // pole, where r10, r11, r02 and r22 are all too close to zero to give angles.
  if (cx < 1e-5 * n) {  // gimbal lock: x = +-90, only y - z (or y + z) is defined; put it in y
    ex = r12 < 0 ? 90.0 : -90.0;
    ey = std::atan2(-r20, r00) * rad2deg;
    ez = 0.0;
  } else {
    // cx is never negative, so x comes out between -90 and 90 before wrapping; -30 is returned as
    // 330.
    ex = std::atan2(-r12, cx) * rad2deg;
    ey = std::atan2(r02, r22) * rad2deg;
    ez = std::atan2(r10, r11) * rad2deg;
  }
  return {wrap360f(ex), wrap360f(ey), wrap360f(ez)};
}

void toAngleAxis(Quat q, float& degrees, Vec3& axis) {
  q = normalized(q);
  const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  // Without a vector part there is no axis to divide out, so a fixed one is chosen.
  if (s < 1e-7f) {
    degrees = 0.0f;
    axis = Vec3::right();
    return;
  }
  degrees = 2.0f * std::atan2(s, q.w) * kRad2Deg;
  axis = Vec3{q.x, q.y, q.z} / s;
}

namespace {
// Quaternion from an orthonormal basis (columns = images of +x, +y, +z).
Quat fromBasis(Vec3 c0, Vec3 c1, Vec3 c2) {
  const float m00 = c0.x, m11 = c1.y, m22 = c2.z, trace = m00 + m11 + m22;
  Quat q;
  // Each branch takes the root for one component and divides by s, four times that component, to
  // get the others. Picking the largest diagonal element when the trace is not positive keeps s
  // well away from zero. A half turn about +x has diagonal (1, -1, -1), so s = 4 and x = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(c1.z - c2.y) / s, (c2.x - c0.z) / s, (c0.y - c1.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (c1.x + c0.y) / s, (c2.x + c0.z) / s, (c1.z - c2.y) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(c1.x + c0.y) / s, 0.25f * s, (c2.y + c1.z) / s, (c2.x - c0.z) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(c2.x + c0.z) / s, (c2.y + c1.z) / s, 0.25f * s, (c0.y - c1.x) / s};
  }
  return normalized(q);
}
}  // namespace

Quat lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = normalized(forward);
  if (f == Vec3{}) return Quat::identity();
  Vec3 r = cross(up, f);
  // A zero or parallel up leaves no usable right vector.
  if (sqrLength(r) < 1e-12f) return fromToRotation(Vec3::forward(), f);
  r = normalized(r);
  // up need not be perpendicular to forward; the second cross product supplies a y axis that is.
  return fromBasis(r, cross(f, r), f);
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = normalized(from), b = normalized(to);
  if (a == Vec3{} || b == Vec3{}) return Quat::identity();
  const float d = dot(a, b);
  // Here both the cross product and 1 + d approach zero, so normalising them would give an
  // arbitrary axis.
  if (d < -0.999999f) {  // opposite: turn 180 degrees about any perpendicular axis
    Vec3 axis = cross(Vec3::up(), a);
    if (sqrLength(axis) < 1e-6f) axis = cross(Vec3::right(), a);
    return angleAxis(180.0f, axis);
  }
  const Vec3 c = cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which normalises to the
  // half-angle form. At 90 degrees both are 1 and become 0.7071.
  return normalized(Quat{c.x, c.y, c.z, 1.0f + d});
}

float angle(Quat a, Quat b) {
  const Quat d = inverse(normalized(a)) * normalized(b);
  const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // q and -q are the same rotation, so fabs folds the result into 0..180.
  return 2.0f * std::atan2(s, std::fabs(d.w)) * kRad2Deg;
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
  float d = dot(a, b);
  if (d < 0.0f) {
    // Negating b keeps its rotation but selects the shorter arc.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near d = 1 the sine below approaches zero, and a normalised straight line is practically the
  // same arc.
  if (d > 0.9995f) return lerpUnclamped(a, b, t);
  const float th = std::acos(std::min(d, 1.0f)), s = std::sin(th);
  const float wa = std::sin((1.0f - t) * th) / s, wb = std::sin(t * th) / s;
  return normalized(Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}
Quat slerp(Quat a, Quat b, float t) {
  return slerpUnclamped(a, b, clamp01(t));
}

Quat lerpUnclamped(Quat a, Quat b, float t) {
  if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return normalized(
      Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}
Quat lerp(Quat a, Quat b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  const float a = angle(from, to);
  if (a == 0.0f) return to;
  // Only the upper end is capped, so negative steps pass through. With 90 degrees between the
  // inputs and a limit of 30, t is 1/3.
  return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / a));
}

}  // namespace bl
