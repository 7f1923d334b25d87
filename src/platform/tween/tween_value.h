#pragma once
// The value types a custom tween can carry, packed into four floats. Another
// type of up to four floats becomes tweenable with its own TweenValue here.
#include "platform/math/color.h"
#include "platform/math/vec.h"

namespace bl {

template <class T>
struct TweenValue;  // undefined: the type cannot be tweened

template <>
struct TweenValue<float> {
  static constexpr int kFloats = 1;
  static Vec4 pack(float v) { return {v, 0, 0, 0}; }
  static float unpack(const Vec4& v) { return v.x; }
};

template <>
struct TweenValue<Vec2> {
  static constexpr int kFloats = 2;
  static Vec4 pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
  static Vec2 unpack(const Vec4& v) { return {v.x, v.y}; }
};

template <>
struct TweenValue<Vec3> {
  static constexpr int kFloats = 3;
  static Vec4 pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
  static Vec3 unpack(const Vec4& v) { return {v.x, v.y, v.z}; }
};

template <>
struct TweenValue<Color> {
  static constexpr int kFloats = 4;
  static Vec4 pack(Color c) { return {c.r, c.g, c.b, c.a}; }
  static Color unpack(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

}  // namespace bl
