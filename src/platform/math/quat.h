// Unit quaternions for rotations. Left-handed world (+x right, +y up, +z forward):
// a positive angle about +y turns forward into right, about +x turns forward into
// down, about +z turns right into up. Angles are in degrees.
#pragma once
#include <cmath>

#include "platform/math/vec.h"

namespace bl {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
};

// a * b applies b first, then a.
constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v by q (q assumed unit length).
constexpr Vec3 operator*(Quat q, Vec3 v) {
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = 2.0f * cross(u, v);
  return v + q.w * t + cross(u, t);
}
constexpr Quat& operator*=(Quat& a, Quat b) {
  return a = a * b;
}
constexpr bool operator==(Quat a, Quat b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) {
  return !(a == b);
}

constexpr float dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Conjugate divided by the squared norm (equals the conjugate for unit quaternions).
inline Quat inverse(Quat q) {
  float n = dot(q, q);
  if (n < 1e-20f) return Quat::identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}
// Unit quaternion; identity when q is (near) zero.
inline Quat normalized(Quat q) {
  float l = std::sqrt(dot(q, q));
  if (l < 1e-10f) return Quat::identity();
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}
// Rotation of `degrees` about `axis` (normalised here; identity for a zero axis).
inline Quat angleAxis(float degrees, Vec3 axis) {
  Vec3 n = normalized(axis);
  if (n == Vec3{}) return Quat::identity();
  float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}
// True when a and b are component-wise within eps, treating q and -q as equal.
inline bool approximately(Quat a, Quat b, float eps = kEpsilon) {
  auto near = [eps](Quat p, Quat q, float sg) {
    return std::fabs(p.x - sg * q.x) <= eps && std::fabs(p.y - sg * q.y) <= eps &&
           std::fabs(p.z - sg * q.z) <= eps && std::fabs(p.w - sg * q.w) <= eps;
  };
  return near(a, b, 1.0f) || near(a, b, -1.0f);
}

// Euler angles in degrees applied z, then x, then y: fromEuler(e) = qy * qx * qz.
Quat fromEuler(Vec3 degrees);
inline Quat fromEuler(float x, float y, float z) {
  return fromEuler(Vec3{x, y, z});
}
// Inverse of fromEuler; each angle in [0, 360). Near x = +-90 (gimbal lock) z is 0.
Vec3 toEuler(Quat q);
// Angle in degrees [0, 360] and unit axis; identity gives 0 and +x.
void toAngleAxis(Quat q, float& degrees, Vec3& axis);
// Rotation whose +z looks along forward with +y as close to up as possible.
// Identity for a zero forward; when up is parallel to forward, the shortest arc is used.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
// Shortest-arc rotation taking direction from onto direction to.
Quat fromToRotation(Vec3 from, Vec3 to);
// Angle in degrees (0..180) between two rotations.
float angle(Quat a, Quat b);
// Spherical interpolation along the shortest path; slerp clamps t to 0..1.
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
// Normalised linear interpolation along the shortest path (t clamped).
Quat lerp(Quat a, Quat b, float t);
Quat lerpUnclamped(Quat a, Quat b, float t);
// Rotates from towards to by at most maxDegrees (negative moves away).
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace bl
