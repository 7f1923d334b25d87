/*
 * Checks the 4x4 matrix type: storage layout, composed transforms, inverses, projections and the
 * view matrix. Expected values are either hand-worked points or a second route to the same result,
 * such as translate * rotate * scale against trs. Vectors are columns multiplied on the right, so
 * the factor nearest the vector acts first. The projection tests fix a view space that looks along
 * +z and a depth range of -1 to 1.
 */
#include "platform/math/mat4.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace bl {
namespace {

TEST(Mat4, LayoutIsColumnMajor) {
  const Mat4 t = Mat4::translate(Vec3{1, 2, 3});
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  // Indices are row, then column, so (0, 3) is the same element as m[12]; transposing moves it to
  // m[3].
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(Mat4{}, Mat4::identity());
  EXPECT_EQ(t.getColumn(3).w, 1.0f);
  EXPECT_EQ(t.getRow(0).w, 1.0f);
  EXPECT_EQ(t.transpose().m[3], 1.0f);
}

TEST(Mat4, TrsMatchesComponents) {
  const Vec3 pos{5, -2, 7}, scl{2, 3, 0.5f};
  const Quat rot = fromEuler(Vec3{20, 70, -30});
  const Mat4 m = Mat4::trs(pos, rot, scl);
  EXPECT_TRUE(approximately(m, Mat4::translate(pos) * Mat4::rotate(rot) * Mat4::scale(scl), 1e-5f));
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 3}, {-4, 0.5f, 9}};
  for (const Vec3& p : points) {
    EXPECT_VEC_NEAR(m.transformPoint(p), pos + rot * scale(scl, p), 1e-4f) << p;
    // trs matrices have the bottom row 0 0 0 1, so w stays 1 and this must agree with
    // transformPoint, which divides by w for projections.
    EXPECT_VEC_NEAR(m.transformPoint3x4(p), pos + rot * scale(scl, p), 1e-4f) << p;
    // A vector is a direction, so the translation must drop out.
    EXPECT_VEC_NEAR(m.transformVector(p), rot * scale(scl, p), 1e-4f) << p;
  }
  EXPECT_VEC_NEAR(Mat4::rotate(fromEuler(Vec3{0, 90, 0})).transformVector(Vec3::forward()), Vec3::right(),
                  1e-6f);
  const Vec4 v = Mat4::translate(Vec3{1, 1, 1}) * Vec4{1, 2, 3, 1};
  EXPECT_EQ(toVec3(v), (Vec3{2, 3, 4}));
}

TEST(Mat4, InverseRoundTrip) {
  const Mat4 mats[] = {
      Mat4::trs(Vec3{1, 2, 3}, fromEuler(Vec3{10, 20, 30}), Vec3{1, 1, 1}),
      Mat4::trs(Vec3{-50, 0, 9}, fromEuler(Vec3{80, -140, 5}), Vec3{2, 0.5f, 3}),
      Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 1000.0f),
      Mat4::ortho(-10, 10, -5, 5, 0.1f, 100),
      Mat4::perspective(45, 1, 1, 50) * Mat4::lookAtView(Vec3{3, 4, -5}, Vec3{}, Vec3::up()),
  };
  for (const Mat4& m : mats) {
    bool ok = false;
    const Mat4 inv = m.inverse(&ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(approximately(m * inv, Mat4::identity(), 1e-4f));
    EXPECT_TRUE(approximately(inv * m, Mat4::identity(), 1e-4f));
    // Inverting twice adds up rounding error, so the tolerance is looser and grows with the z
    // offset: 0.01 * (1 + 3) = 0.04 for the first matrix.
    EXPECT_TRUE(approximately(inverse(inv), m, 1e-2f * (1 + std::fabs(m.m[14]))));
  }
  // The first two entries are trs matrices, which suit the affine shortcut. A perspective matrix
  // has a different bottom row, so keep such entries out of these two places.
  for (int i = 0; i < 2; ++i) {
    const Mat4 inv = mats[i].inverseAffine();
    EXPECT_TRUE(approximately(inv, mats[i].inverse(), 1e-5f));
    EXPECT_VEC_NEAR(inv.transformPoint(mats[i].transformPoint(Vec3{4, 5, 6})), (Vec3{4, 5, 6}), 1e-4f);
  }
  bool ok = true;
  // Zero scale on y flattens space and makes the determinant 0. Identity is then a fallback, and
  // only the flag tells it from a true result.
  Mat4 singular = Mat4::scale(Vec3{1, 0, 1});
  EXPECT_EQ(singular.inverse(&ok), Mat4::identity());
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_EQ(singular.inverseAffine(&ok), Mat4::identity());
  EXPECT_FALSE(ok);
}

TEST(Mat4, PerspectiveMapsNearAndFar) {
  const float n = 0.5f, f = 200.0f, fov = 60.0f, aspect = 2.0f;
  const Mat4 p = Mat4::perspective(fov, aspect, n, f);
  EXPECT_NEAR(p.transformPoint(Vec3{0, 0, n}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.transformPoint(Vec3{0, 0, f}).z, 1.0f, 1e-4f);
  // Depth is not linear: z = 10 out of 200 already maps to about 0.905.
  EXPECT_NEAR(p.transformPoint(Vec3{0, 0, 10}).z, (f + n) / (f - n) - 2 * f * n / ((f - n) * 10), 1e-5f);
  // fov is the full vertical angle, so the half height at depth 10 is tan(30 degrees) * 10 = 5.77,
  // and aspect 2 doubles that for x.
  const float halfH = std::tan(fov * 0.5f * kDeg2Rad);
  // A point on the top edge of the frustum maps to y = 1, the right edge to x = 1.
  EXPECT_NEAR(p.transformPoint(Vec3{0, halfH * 10, 10}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.transformPoint(Vec3{halfH * aspect * 10, 0, 10}).x, 1.0f, 1e-5f);
  // +x stays right and +y stays up in clip space; w is the view depth.
  const Vec4 c = p * Vec4{1, 1, 5, 1};
  EXPECT_GT(c.x, 0.0f);
  EXPECT_GT(c.y, 0.0f);
  EXPECT_EQ(c.w, 5.0f);
}

TEST(Mat4, OrthoMapsBoxToCube) {
  const Mat4 o = Mat4::ortho(-4, 8, -2, 6, 1, 11);
  EXPECT_VEC_NEAR(o.transformPoint(Vec3{-4, -2, 1}), (Vec3{-1, -1, -1}), 1e-6f);
  EXPECT_VEC_NEAR(o.transformPoint(Vec3{8, 6, 11}), (Vec3{1, 1, 1}), 1e-6f);
  EXPECT_VEC_NEAR(o.transformPoint(Vec3{2, 2, 6}), (Vec3{0, 0, 0}), 1e-6f);
}

TEST(Mat4, LookAtViewIsInverseCameraTransform) {
  struct Case {
    Vec3 eye, target, worldPoint, viewPoint;
  };
  // A target lands on +z at its distance from the eye: (0, 10, 0) and (0, 0, 1) are sqrt(101) =
  // 10.0498756 apart. The eye itself maps to the origin.
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}},
      {{0, 0, -10}, {0, 0, 0}, {1, 2, 0}, {1, 2, 10}},
      {{10, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}},  // looking along -x: +z is to the right
      {{10, 0, 0}, {0, 0, 0}, {10, 0, 1}, {1, 0, 0}},
      {{0, 10, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 10.0498756f}},
      {{3, 4, -5}, {3, 4, 0}, {4, 6, 0}, {1, 2, 5}},  // offset eye: translation must be -R^T eye
      {{3, 4, -5}, {3, 4, 0}, {3, 4, -5}, {0, 0, 0}},
      {{2, 3, -7}, {-1, 0.5f, 4}, {2, 3, -7}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Mat4 view = Mat4::lookAtView(c.eye, c.target);
    EXPECT_VEC_NEAR(view.transformPoint(c.worldPoint), c.viewPoint, 1e-4f) << c.eye;
    // A view matrix undoes the placement of a camera at the eye, so it must match the inverse of
    // that transform, built here from lookRotation.
    const Mat4 camera = Mat4::trs(c.eye, lookRotation(c.target - c.eye), Vec3::one());
    EXPECT_TRUE(approximately(view, camera.inverse(), 1e-5f));
  }
}

}  // namespace
}  // namespace bl
