// 2/3/4-component float vectors. Left-handed world: +x right, +y up, +z forward.
#pragma once
#include <cmath>

#include "platform/math/mathf.h"

namespace bl {

struct Vec2 {
  float x = 0, y = 0;
  static constexpr Vec2 zero() { return {0, 0}; }
  static constexpr Vec2 one() { return {1, 1}; }
  static constexpr Vec2 up() { return {0, 1}; }
  static constexpr Vec2 down() { return {0, -1}; }
  static constexpr Vec2 right() { return {1, 0}; }
  static constexpr Vec2 left() { return {-1, 0}; }
  // Index 0 is x and any other value is y, with no range check, so callers must keep i to 0 or 1.
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
  // Any index other than 0 and 1, negative ones included, reaches z.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  static constexpr Vec4 zero() { return {0, 0, 0, 0}; }
  static constexpr Vec4 one() { return {1, 1, 1, 1}; }
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
};

// Conversions. toVec2 drops z; xz/fromXZ map the ground plane.
constexpr Vec3 toVec3(Vec2 v, float z = 0) {
  return {v.x, v.y, z};
}
// Drops w without dividing by it, so a homogeneous point must be divided by w beforehand.
constexpr Vec3 toVec3(Vec4 v) {
  return {v.x, v.y, v.z};
}
constexpr Vec2 toVec2(Vec3 v) {
  return {v.x, v.y};
}
constexpr Vec4 toVec4(Vec3 v, float w) {
  return {v.x, v.y, v.z, w};
}
// World z lands in the y of the result. fromXZ(xz(v), v.y) gives v back, whereas the default
// height puts it at y = 0.
constexpr Vec2 xz(Vec3 v) {
  return {v.x, v.z};
}
constexpr Vec3 fromXZ(Vec2 v, float y = 0) {
  return {v.x, y, v.y};
}

// ---- operators and component-wise helpers (== is exact) ----
constexpr Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 a) {
  return {-a.x, -a.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
  return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, Vec2 a) {
  return a * s;
}
// There is no test for s == 0. Callers that may meet a zero divisor check it first, as normalized
// does with the length.
constexpr Vec2 operator/(Vec2 a, float s) {
  return {a.x / s, a.y / s};
}
// Built on the binary operator, as the other compound forms are. b arrives by value, so v += v
// reads an unchanged copy while v is assigned.
constexpr Vec2& operator+=(Vec2& a, Vec2 b) {
  return a = a + b;
}
constexpr Vec2& operator-=(Vec2& a, Vec2 b) {
  return a = a - b;
}
constexpr Vec2& operator*=(Vec2& a, float s) {
  return a = a * s;
}
constexpr Vec2& operator/=(Vec2& a, float s) {
  return a = a / s;
}
// A NaN component makes a vector unequal even to itself, while 0 and -0 count as equal. Use
// approximately for computed values.
constexpr bool operator==(Vec2 a, Vec2 b) {
  return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
  return !(a == b);
}
constexpr float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
constexpr Vec2 scale(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}  // component-wise
// Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2). A
// comparison with NaN is false and picks the component of b.
constexpr Vec2 min(Vec2 a, Vec2 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}
constexpr Vec2 max(Vec2 a, Vec2 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}
// Needs no square root, so it is the cheaper choice for comparing lengths, provided that the limit
// is squared as well.
constexpr float sqrLength(Vec2 v) {
  return dot(v, v);
}
inline float length(Vec2 v) {
  return std::sqrt(dot(v, v));
}
inline float distance(Vec2 a, Vec2 b) {
  return length(a - b);
}
// Unit vector, or zero when the length is below 1e-5.
inline Vec2 normalized(Vec2 v) {
  float l = length(v);
  // The test comes before the division, so a zero vector is not divided by zero. A NaN length
  // fails it too and gives zero. (3, 4) has length 5 and becomes (0.6, 0.8).
  return l > kEpsilon ? v / l : Vec2{};
}
// t outside 0..1 extrapolates along the line: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
// Pins t to 0..1, so t = 1.5 stops at the end b. Even there the result is a + (b - a), which
// rounding can leave slightly off b, so don't test for arrival with ==.
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * clamp01(t);
}
// True when every component differs by at most eps.
inline bool approximately(Vec2 a, Vec2 b, float eps = kEpsilon) {
  // The tolerance applies to each axis and not to the distance, so two points accepted here can be
  // up to about 1.41 * eps apart. A NaN component gives false.
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
  return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
  return a * s;
}
constexpr Vec3 operator/(Vec3 a, float s) {
  return {a.x / s, a.y / s, a.z / s};
}
constexpr Vec3& operator+=(Vec3& a, Vec3 b) {
  return a = a + b;
}
constexpr Vec3& operator-=(Vec3& a, Vec3 b) {
  return a = a - b;
}
constexpr Vec3& operator*=(Vec3& a, float s) {
  return a = a * s;
}
constexpr Vec3& operator/=(Vec3& a, float s) {
  return a = a / s;
}
constexpr bool operator==(Vec3 a, Vec3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
  return !(a == b);
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}  // component-wise
constexpr Vec3 min(Vec3 a, Vec3 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec3 max(Vec3 a, Vec3 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
// The squares overflow float to infinity once a component passes about 1.8e19, and length and
// normalized inherit that limit.
constexpr float sqrLength(Vec3 v) {
  return dot(v, v);
}
inline float length(Vec3 v) {
  return std::sqrt(dot(v, v));
}
inline float distance(Vec3 a, Vec3 b) {
  return length(a - b);
}
// Unit vector, or zero when the length is below 1e-5.
inline Vec3 normalized(Vec3 v) {
  float l = length(v);
  // Length exactly kEpsilon also gives zero, as the comparison is strict.
  return l > kEpsilon ? v / l : Vec3{};
}
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * clamp01(t);
}
// True when every component differs by at most eps.
inline bool approximately(Vec3 a, Vec3 b, float eps = kEpsilon) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

constexpr Vec4 operator+(Vec4 a, Vec4 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vec4 operator-(Vec4 a, Vec4 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vec4 operator-(Vec4 a) {
  return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vec4 operator*(Vec4 a, float s) {
  return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vec4 operator*(float s, Vec4 a) {
  return a * s;
}
constexpr Vec4 operator/(Vec4 a, float s) {
  return {a.x / s, a.y / s, a.z / s, a.w / s};
}
constexpr Vec4& operator+=(Vec4& a, Vec4 b) {
  return a = a + b;
}
constexpr Vec4& operator-=(Vec4& a, Vec4 b) {
  return a = a - b;
}
constexpr Vec4& operator*=(Vec4& a, float s) {
  return a = a * s;
}
constexpr Vec4& operator/=(Vec4& a, float s) {
  return a = a / s;
}
constexpr bool operator==(Vec4 a, Vec4 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vec4 a, Vec4 b) {
  return !(a == b);
}
// Counts w like the other components, so length, distance and normalized of a Vec4 include it too.
constexpr float dot(Vec4 a, Vec4 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
constexpr Vec4 scale(Vec4 a, Vec4 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}  // component-wise
constexpr Vec4 min(Vec4 a, Vec4 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
}
constexpr Vec4 max(Vec4 a, Vec4 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
}
constexpr float sqrLength(Vec4 v) {
  return dot(v, v);
}
inline float length(Vec4 v) {
  return std::sqrt(dot(v, v));
}
inline float distance(Vec4 a, Vec4 b) {
  return length(a - b);
}
// Unit vector, or zero when the length is below 1e-5.
inline Vec4 normalized(Vec4 v) {
  float l = length(v);
  return l > kEpsilon ? v / l : Vec4{};
}
constexpr Vec4 lerpUnclamped(Vec4 a, Vec4 b, float t) {
  return a + (b - a) * t;
}
constexpr Vec4 lerp(Vec4 a, Vec4 b, float t) {
  return a + (b - a) * clamp01(t);
}
// True when every component differs by at most eps.
inline bool approximately(Vec4 a, Vec4 b, float eps = kEpsilon) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps &&
         std::fabs(a.w - b.w) <= eps;
}

// The order of the arguments sets the sign: cross(right, up) is forward and cross(up, right) is
// back. The length is |a| * |b| * sin of the angle between them, hence zero for parallel vectors.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Scalar z of the 3D cross product; positive when b is counter-clockwise of a.
constexpr float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
// A quarter turn counter-clockwise that keeps the length: right (1, 0) becomes up (0, 1).
constexpr Vec2 perpendicular(Vec2 v) {
  return {-v.y, v.x};
}

// Moves towards target by at most maxDistanceDelta without overshooting.
namespace detail {
// Shared by the 2D and 3D moveTowards. From (0, 0) to (3, 4) with maxDelta 2, sq is 25, more than
// 4, so the step is (0.6, 0.8) * 2 = (1.2, 1.6). With maxDelta 5 the target itself is returned,
// free of rounding, so callers can detect arrival with ==.
template <class V>
inline V moveTowardsImpl(V current, V target, float maxDelta) {
  V to = target - current;
  float sq = sqrLength(to);
  // The zero test keeps the division below from 0 / 0. The sign of maxDelta is checked because
  // squaring loses it: a negative value must not snap to a near target, but moves away from it
  // instead.
  if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
  return current + to / std::sqrt(sq) * maxDelta;
}
}  // namespace detail
inline Vec2 moveTowards(Vec2 c, Vec2 t, float maxDelta) {
  return detail::moveTowardsImpl(c, t, maxDelta);
}
inline Vec3 moveTowards(Vec3 c, Vec3 t, float maxDelta) {
  return detail::moveTowardsImpl(c, t, maxDelta);
}

// Unsigned angle in degrees (0..180); 0 when either vector is near zero.
inline float angle(Vec3 from, Vec3 to) {
  // 1e-10 is the square of the 1e-5 length limit, since squared lengths are compared.
  if (sqrLength(from) < 1e-10f || sqrLength(to) < 1e-10f) return 0.0f;
  // Both arguments carry the same factor |from| * |to|, so the inputs need not be unit vectors:
  // (1, 0, 0) and (0, 2, 0) give atan2(2, 0), 90 degrees. Unlike acos of a normalized dot, this
  // stays precise near 0 and 180 and cannot leave its domain through rounding.
  return std::atan2(length(cross(from, to)), dot(from, to)) * kRad2Deg;
}
// Both vectors get z = 0, so their cross product lies along z and the 3D version applies.
inline float angle(Vec2 from, Vec2 to) {
  return angle(toVec3(from), toVec3(to));
}
// Angle from -> to, negative when the turn is clockwise about axis (left-handed:
// forward -> right about up is +90).
inline float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  // Only the sign of the dot product counts, so axis need not be unit length. For opposite vectors
  // the cross product is zero, and the result then rests on what sign returns for 0.
  return angle(from, to) * sign(dot(axis, cross(from, to)));
}
// 2D: positive counter-clockwise (right -> up is +90).
inline float signedAngle(Vec2 from, Vec2 to) {
  return angle(from, to) * sign(cross(from, to));
}

// Dividing by the squared length cancels the length of onNormal, so it need not be unit: (3, 4, 0)
// onto (2, 0, 0) is (2, 0, 0) * (6 / 4) = (3, 0, 0). A near zero onNormal gives zero.
inline Vec3 project(Vec3 v, Vec3 onNormal) {
  float sq = dot(onNormal, onNormal);
  return sq < 1e-15f ? Vec3{} : onNormal * (dot(v, onNormal) / sq);
}
// With a near zero normal, project returns zero and v comes back unchanged.
inline Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
  return v - project(v, planeNormal);
}
// normal must be unit length, because it enters twice and its length would count squared. Which
// way it points makes no difference: (1, -1, 0) becomes (1, 1, 0) for up and for down.
constexpr Vec3 reflect(Vec3 dir, Vec3 normal) {
  return dir - 2.0f * dot(normal, dir) * normal;
}
constexpr Vec2 reflect(Vec2 dir, Vec2 normal) {
  return dir - 2.0f * dot(normal, dir) * normal;
}

namespace detail {
template <class V>
inline V clampMagnitudeImpl(V v, float maxLength) {
  float sq = sqrLength(v);
  // The root is taken only when v is too long, so a zero vector never reaches the division. (3, 4)
  // with maxLength 2.5 has 25 > 6.25 and is scaled by 0.5 to (1.5, 2). An infinite maxLength
  // leaves finite vectors as they are.
  return sq > maxLength * maxLength ? v * (maxLength / std::sqrt(sq)) : v;
}
}  // namespace detail
inline Vec2 clampMagnitude(Vec2 v, float maxLength) {
  return detail::clampMagnitudeImpl(v, maxLength);
}
inline Vec3 clampMagnitude(Vec3 v, float maxLength) {
  return detail::clampMagnitudeImpl(v, maxLength);
}

// Vector critically damped spring (see the float smoothDamp in mathf.h).
namespace detail {
// velocity is state that the caller keeps between calls, one variable per smoothed value; it is
// read and then updated here. Resetting it between steps would lose the spring's momentum.
template <class V>
inline V smoothDampImpl(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Written as a negation so that NaN is caught along with zero and negative steps. velocity stays
  // untouched, so a paused frame doesn't disturb the motion.
  if (!(deltaTime > 0.0f)) return current;
  // The lower bound keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::fmax(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling exp: at x = 1 it gives 1 / 2.715 = 0.3683, against
  // 0.3679. It stays between 0 and 1 for positive x, so a long step remains stable.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const V originalTo = target;
  // Limits speed by limiting the distance the spring sees. target is then moved to match, which is
  // why originalTo was saved first.
  const V change = clampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  const V temp = (velocity + omega * change) * deltaTime;
  // Must follow temp, which needs the velocity from before this step.
  velocity = (velocity - omega * temp) * e;
  V out = target + (change + temp) * e;
  // A positive dot product means that out lies beyond the real target as seen from current.
  // Landing on the target and clearing the velocity stops it from swinging back.
  if (dot(originalTo - current, out - originalTo) > 0.0f) {
    out = originalTo;
    velocity = V{};
  }
  return out;
}
}  // namespace detail
inline Vec2 smoothDamp(Vec2 c, Vec2 t, Vec2& vel, float smoothTime, float maxSpeed, float dt) {
  return detail::smoothDampImpl(c, t, vel, smoothTime, maxSpeed, dt);
}
inline Vec3 smoothDamp(Vec3 c, Vec3 t, Vec3& vel, float smoothTime, float maxSpeed, float dt) {
  return detail::smoothDampImpl(c, t, vel, smoothTime, maxSpeed, dt);
}

}  // namespace bl
