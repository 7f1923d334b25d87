/*
 * Builds, combines and inverts 4x4 transforms and applies them to points and vectors. The basic
 * builders start from the identity that a default-constructed Mat4 holds and overwrite only what
 * differs, so an affine matrix gets its last row for free. operator() takes (row, column) while
 * m[] runs column by column, which puts the translation in m[12] to m[14]. trs and lookAtView
 * start from rotate, and the two inverses report failure in the same way.
 */
#include "platform/math/mat4.h"

#include <cmath>

namespace bl {

Mat4 Mat4::translate(Vec3 t) {
  Mat4 r;
  r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
  return r;
}

Mat4 Mat4::rotate(Quat q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  // This form needs a unit quaternion, since the diagonal uses 1 = x*x + y*y + z*z + w*w. For 90
  // degrees about +y, y and w are about 0.7071, so column 2 becomes (1, 0, 0): forward turns into
  // right.
  r(0, 0) = 1 - 2 * (y * y + z * z), r(0, 1) = 2 * (x * y - w * z), r(0, 2) = 2 * (x * z + w * y);
  r(1, 0) = 2 * (x * y + w * z), r(1, 1) = 1 - 2 * (x * x + z * z), r(1, 2) = 2 * (y * z - w * x);
  r(2, 0) = 2 * (x * z - w * y), r(2, 1) = 2 * (y * z + w * x), r(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

Mat4 Mat4::scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x, r.m[5] = s.y, r.m[10] = s.z;
  return r;
}

Mat4 Mat4::trs(Vec3 pos, Quat rot, Vec3 scl) {
  Mat4 r = rotate(rot);
  // Scaling applies before rotation, so each scale factor multiplies a whole column of the
  // rotation, which saves two full matrix products.
  for (int i = 0; i < 3; ++i) r.m[i] *= scl.x, r.m[4 + i] *= scl.y, r.m[8 + i] *= scl.z;
  r.m[12] = pos.x, r.m[13] = pos.y, r.m[14] = pos.z;
  return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
  // Cotangent of half the vertical angle: 90 degrees gives 1, so a point at height y = z lands on
  // the top edge after the divide.
  const float t = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  Mat4 r;
  r(0, 0) = t / aspect;
  r(1, 1) = t;
  // The two depth terms work together with the divide by w = z. With n = 1 and f = 3 they are 2
  // and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  r(2, 2) = (f + n) / (f - n);
  r(2, 3) = -2.0f * f * n / (f - n);
  // Copies view z into w so that the later divide shrinks distant points. The identity's 1 at (3,
  // 3) must be cleared, or w would be z + 1.
  r(3, 2) = 1.0f;
  r(3, 3) = 0.0f;
  return r;
}

Mat4 Mat4::ortho(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  // Each axis is scaled to a span of 2 and then shifted to centre it. With l = 0 and rt = 4 the
  // scale is 0.5 and the offset -1, so 0 maps to -1 and 4 to 1. The two bounds of an axis must
  // differ.
  r(0, 0) = 2.0f / (rt - l);
  r(1, 1) = 2.0f / (t - b);
  r(2, 2) = 2.0f / (f - n);
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::lookAtView(Vec3 eye, Vec3 target, Vec3 up) {
  const Mat4 rot = rotate(lookRotation(target - eye, up));
  Mat4 v = rot.transpose();  // inverse rotation
  // The inverse of "rotate, then move to eye" is "move by -eye, then rotate back", so the
  // translation is the negated eye position in the rotated frame. transformVector reads only the
  // 3x3 part.
  const Vec3 t = v.transformVector(eye);
  v.m[12] = -t.x, v.m[13] = -t.y, v.m[14] = -t.z;
  return v;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  const Vec3 r = transformPoint3x4(p);
  // Row 3 of the matrix times (p, 1). For an affine matrix this is 1 and the divide changes
  // nothing.
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  return w != 0.0f ? r / w : r;
}

Mat4 Mat4::transpose() const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) r.m[c * 4 + rr] = m[rr * 4 + c];
  return r;
}

Mat4 Mat4::inverse(bool* ok) const {
  // Cofactor expansion (layout-agnostic: inverse and transpose commute), in double.
  double a[16], inv[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  // inv is filled with the adjugate, the transposed cofactors, and is divided by the determinant
  // only at the end.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the finished cofactors: this is the first diagonal element of the product of matrix and
  // adjugate, which equals the determinant.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Only an exact zero or a non-finite value counts as singular, so small scales still invert: a
  // uniform scale of 1e-5 has a determinant near 1e-15.
  if (det == 0.0 || !std::isfinite(det)) {
    if (ok) *ok = false;
    return {};
  }
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
  if (ok) *ok = true;
  return r;
}

Mat4 Mat4::inverseAffine(bool* ok) const {
  const Mat4& a = *this;
  // Cofactors of the first row of the 3x3 part. Casting one factor of each product makes the
  // arithmetic double, which limits cancellation in the subtractions.
  const double c00 = double(a(1, 1)) * a(2, 2) - double(a(1, 2)) * a(2, 1);
  const double c01 = double(a(1, 2)) * a(2, 0) - double(a(1, 0)) * a(2, 2);
  const double c02 = double(a(1, 0)) * a(2, 1) - double(a(1, 1)) * a(2, 0);
  const double det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  if (det == 0.0 || !std::isfinite(det)) {
    if (ok) *ok = false;
    return {};
  }
  const double id = 1.0 / det;
  Mat4 r;
  // Cofactors go in transposed: c01 belongs to row 0, column 1 of the source and lands in row 1,
  // column 0 of the result.
  r(0, 0) = float(c00 * id);
  r(1, 0) = float(c01 * id);
  r(2, 0) = float(c02 * id);
  r(0, 1) = float((double(a(0, 2)) * a(2, 1) - double(a(0, 1)) * a(2, 2)) * id);
  r(1, 1) = float((double(a(0, 0)) * a(2, 2) - double(a(0, 2)) * a(2, 0)) * id);
  r(2, 1) = float((double(a(0, 1)) * a(2, 0) - double(a(0, 0)) * a(2, 1)) * id);
  r(0, 2) = float((double(a(0, 1)) * a(1, 2) - double(a(0, 2)) * a(1, 1)) * id);
  r(1, 2) = float((double(a(0, 2)) * a(1, 0) - double(a(0, 0)) * a(1, 2)) * id);
  r(2, 2) = float((double(a(0, 0)) * a(1, 1) - double(a(0, 1)) * a(1, 0)) * id);
  // Solving y = A * x + t for x gives inverse(A) * y - inverse(A) * t. The 3x3 part of r must
  // therefore be complete before this line.
  const Vec3 t = r.transformVector(a.position());
  r.m[12] = -t.x, r.m[13] = -t.y, r.m[14] = -t.z;
  if (ok) *ok = true;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Row of a times column of b. The sum goes into a separate result, so assigning the product
      // back to one of the operands works.
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
  Vec4 r;
  for (int row = 0; row < 4; ++row)
    r[row] = a.m[row] * v.x + a.m[4 + row] * v.y + a.m[8 + row] * v.z + a.m[12 + row] * v.w;
  return r;
}

bool operator==(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

bool approximately(const Mat4& a, const Mat4& b, float eps) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > eps) return false;
  return true;
}

}  // namespace bl
