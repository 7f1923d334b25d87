// 4x4 float matrix, column-major (m[col * 4 + row]) so data() uploads to OpenGL as is.
// Column-vector convention: (a * b) * v applies b first. Default-constructed = identity.
#pragma once
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Mat4 identity() { return {}; }
  static Mat4 translate(Vec3 t);
  static Mat4 rotate(Quat q);
  static Mat4 scale(Vec3 s);
  // translate(pos) * rotate(rot) * scale(scl).
  static Mat4 trs(Vec3 pos, Quat rot, Vec3 scl);
  // Left-handed view space (camera looks along +z) to OpenGL clip space: z = near
  // maps to NDC -1 and z = far to +1.
  static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // World-to-view for a camera at eye looking at target: inverse(trs(eye, lookRotation(target - eye, up),
  // 1)).
  static Mat4 lookAtView(Vec3 eye, Vec3 target, Vec3 up = Vec3::up());

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  const float* data() const { return m; }
  float* data() { return m; }

  constexpr Vec4 getColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
  constexpr Vec4 getRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
  constexpr void setColumn(int c, Vec4 v) {
    m[c * 4] = v.x, m[c * 4 + 1] = v.y, m[c * 4 + 2] = v.z, m[c * 4 + 3] = v.w;
  }
  // Translation part (column 3).
  constexpr Vec3 position() const { return {m[12], m[13], m[14]}; }

  // Full projective transform with the divide by w (w == 0 is left undivided).
  Vec3 transformPoint(Vec3 p) const;
  // Affine transform: upper 3x4 only, no divide.
  constexpr Vec3 transformPoint3x4(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Upper 3x3 only (directions; no translation).
  constexpr Vec3 transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  // General inverse; returns identity and sets *ok = false when singular.
  Mat4 inverse(bool* ok = nullptr) const;
  // Inverse assuming the last row is (0, 0, 0, 1); cheaper, same singular handling.
  Mat4 inverseAffine(bool* ok = nullptr) const;
  Mat4 transpose() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);
bool operator==(const Mat4& a, const Mat4& b);
inline bool operator!=(const Mat4& a, const Mat4& b) {
  return !(a == b);
}
bool approximately(const Mat4& a, const Mat4& b, float eps = kEpsilon);

inline Mat4 inverse(const Mat4& a) {
  return a.inverse();
}
inline Mat4 inverseAffine(const Mat4& a) {
  return a.inverseAffine();
}
inline Mat4 transpose(const Mat4& a) {
  return a.transpose();
}

}  // namespace bl
