/*
 * Checks the quaternion type: Euler and angle-axis conversion, look and from-to rotations,
 * normalising and interpolation. Many results are judged by where they send the axes or by the
 * angle to an expected rotation, because q and -q are the same rotation. The Euler tests build on
 * each other: hand-computed axis images pin fromEuler first, then toEuler is checked by reading
 * back what fromEuler made, at the poles and for random rotations too.
 */
#include "platform/math/quat.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/math/random.h"
#include "test_util.h"

namespace bl {
namespace {

// Float epsilon is about 1.2e-7, so this leaves room for the rounding of several products while
// still catching a wrong sign or axis.
constexpr float kTol = 1e-5f;

TEST(Quat, MandatedAxisConventions) {
  // These single-axis turns fix the sign of rotation about each axis, which the expected values in
  // the later tests rely on.
  EXPECT_VEC_NEAR(fromEuler(Vec3{0, 90, 0}) * Vec3::forward(), Vec3::right(), kTol);
  EXPECT_VEC_NEAR(fromEuler(Vec3{90, 0, 0}) * Vec3::forward(), Vec3::down(), kTol);
  EXPECT_VEC_NEAR(fromEuler(Vec3{0, 0, 90}) * Vec3::right(), Vec3::up(), kTol);
  EXPECT_VEC_NEAR(angleAxis(90, Vec3::up()) * Vec3::forward(), Vec3::right(), kTol);
  EXPECT_EQ((Quat::identity() * Vec3{1, 2, 3}), (Vec3{1, 2, 3}));
}

// Hand-computed images of the axes: z is applied first, then x, then y.
struct EulerCase {
  // forward, right and up hold where +z, +x and +y end up after the rotation.
  Vec3 euler, forward, right, up;
};
TEST(Quat, FromEulerAppliedToAxes) {
  const float s = 0.70710678f;
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{-90, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
      {{45, 0, 0}, {0, -s, s}, {1, 0, 0}, {0, s, s}},
      {{0, 30, 0}, {0.5f, 0, 0.8660254f}, {0.8660254f, 0, -0.5f}, {0, 1, 0}},
      // combined: x then y
      {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
      // z then y: right -> up -> up; up -> left -> forward
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // z then x: right -> up -> forward; up -> left -> left
      {{90, 0, 90}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
      // x 30 turns forward to (0, -0.5, 0.866); y 45 then gives (0.612, -0.5, 0.612)
      {{30, 45, 0}, {0.6123724f, -0.5f, 0.6123724f}, {s, 0, -s}, {0.3535534f, 0.8660254f, 0.3535534f}},
  };
  for (const EulerCase& c : cases) {
    const Quat q = fromEuler(c.euler);
    EXPECT_VEC_NEAR(q * Vec3::forward(), c.forward, kTol) << "euler " << c.euler;
    EXPECT_VEC_NEAR(q * Vec3::right(), c.right, kTol) << "euler " << c.euler;
    EXPECT_VEC_NEAR(q * Vec3::up(), c.up, kTol) << "euler " << c.euler;
    // The three-float overload must give the same components, hence a tolerance of zero.
    EXPECT_QUAT_NEAR(q, fromEuler(c.euler.x, c.euler.y, c.euler.z), 0.0f);
  }
  // The composition order itself.
  const Vec3 e{20, 50, -35};
  // The rightmost factor acts first, so y * x * z turns about z, then x, then y.
  EXPECT_QUAT_NEAR(
      fromEuler(e),
      angleAxis(e.y, Vec3::up()) * angleAxis(e.x, Vec3::right()) * angleAxis(e.z, Vec3::forward()), 1e-6f);
}

struct ReadBackCase {
  Vec3 in, expected;
};
TEST(Quat, ToEulerReadsBackIn0To360) {
  // Angles come back wrapped: -30 reads as 330, and 725 - 2 * 360 = 5.
  const ReadBackCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{370, -20, 725}, {10, 340, 5}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{45, 270, 180}, {45, 270, 180}},
      {{89, 10, 20}, {89, 10, 20}},
      {{-89, 10, 20}, {271, 10, 20}},
      // x outside [-90, 90] comes back as the equivalent (180 - x, y + 180, z + 180)
      {{120, 0, 0}, {60, 180, 180}},
      {{100, 30, 40}, {80, 210, 220}},
  };
  for (const ReadBackCase& c : cases) {
    const Vec3 e = toEuler(fromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f) << c.in;
      // The upper limit is strict, so a full turn has to come back as 0. A tiny negative angle
      // needs care, since adding 360 to it can round to exactly 360.
      EXPECT_LT(e[i], 360.0f) << c.in;
      EXPECT_ANGLE_NEAR(e[i], c.expected[i], 2e-3f) << "axis " << i << " of " << c.in;
    }
  }
}

TEST(Quat, ToEulerGimbalLock) {
  // At x = +-90 only y - z (x = 90) or y + z (x = -90) is defined; it goes into y and z is 0.
  const ReadBackCase cases[] = {
      {{90, 30, 10}, {90, 20, 0}},  {{90, 0, 0}, {90, 0, 0}},    {{-90, 30, 10}, {270, 40, 0}},
      {{270, 0, 45}, {270, 45, 0}}, {{90, 0, 90}, {90, 270, 0}}, {{-90, 200, 0}, {270, 200, 0}},
  };
  for (const ReadBackCase& c : cases) {
    const Quat q = fromEuler(c.in);
    const Vec3 e = toEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      EXPECT_ANGLE_NEAR(e[i], c.expected[i], 1e-2f) << "axis " << i << " of " << c.in;
    }
    // The angles differ from the input here, so the rebuilt rotation is what shows that nothing
    // was lost.
    EXPECT_LT(angle(fromEuler(e), q), 1e-3f) << c.in;
  }
  // Near (not at) the pole the full round trip still reproduces the rotation.
  for (float x : {89.9f, 89.99f, 89.999f, 89.9999f, -89.9f, -89.999f, 90.0001f}) {
    // The sine of x is nearly flat here: sin(89.99 degrees) is so close to 1 that a float rounds
    // it to 1, so x cannot be recovered from its sine alone.
    const Quat q = fromEuler(Vec3{x, 40, 25});
    EXPECT_LT(angle(fromEuler(toEuler(q)), q), 1e-3f) << x;
  }
}

TEST(Quat, EulerRoundTripsRandomRotations) {
  // A fixed seed makes a failure repeatable.
  Random rng(2024);
  for (int i = 0; i < 2000; ++i) {
    const Quat q = rng.rotation();
    const Vec3 e = toEuler(q);
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(e[k], 0.0f);
      ASSERT_LT(e[k], 360.0f);
    }
    ASSERT_LT(angle(fromEuler(e), q), 1e-3f) << q << " -> " << e;
    const Vec3 again = toEuler(fromEuler(e));
    // deltaAngle compares across the wrap, so 359.99 and 0.01 count as 0.02 apart, not 359.98.
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(deltaAngle(again[k], e[k]), 0.0f, 0.05f) << e;
  }
}

TEST(Quat, AngleAxis) {
  float deg;
  Vec3 axis;
  // The axis has length 2 on purpose: angleAxis must normalise it and toAngleAxis must return a
  // unit axis.
  toAngleAxis(angleAxis(30, Vec3{0, 2, 0}), deg, axis);
  EXPECT_NEAR(deg, 30.0f, 1e-4f);
  EXPECT_VEC_NEAR(axis, Vec3::up(), 1e-6f);
  toAngleAxis(angleAxis(-60, Vec3::right()), deg, axis);  // reported as +60 about -x
  // Angle and axis may both flip sign without changing the rotation, so their product is compared.
  EXPECT_NEAR(deg * axis.x, -60.0f, 1e-3f);
  toAngleAxis(Quat::identity(), deg, axis);
  EXPECT_EQ(deg, 0.0f);
  EXPECT_EQ(axis, Vec3::right());
  // A zero axis cannot be normalised, so the result is no rotation.
  EXPECT_EQ(angleAxis(45, Vec3{}), Quat::identity());
}

TEST(Quat, LookRotation) {
  struct Case {
    Vec3 forward, up, expectedEuler;
  };
  const Case cases[] = {
      {Vec3::forward(), Vec3::up(), {0, 0, 0}},
      {Vec3::right(), Vec3::up(), {0, 90, 0}},
      {Vec3::back(), Vec3::up(), {0, 180, 0}},
      {Vec3::left(), Vec3::up(), {0, 270, 0}},
      {Vec3{0, -1, 1}, Vec3::up(), {45, 0, 0}},  // looking down 45 degrees
      {Vec3{1, 0, 1}, Vec3::up(), {0, 45, 0}},
      {Vec3{0, 0, 5}, Vec3::right(), {0, 0, 270}},  // rolled so +y points right
      {Vec3{0, 0, 1}, Vec3{0, 1, -1}, {0, 0, 0}},   // up only needs to be roughly up
  };
  for (const Case& c : cases) {
    const Quat q = lookRotation(c.forward, c.up);
    EXPECT_VEC_NEAR(q * Vec3::forward(), normalized(c.forward), kTol) << c.forward;
    // up is only a hint: the rotated +y need not match it but must lie on the same side.
    EXPECT_GE(dot(q * Vec3::up(), c.up), 0.0f);
    EXPECT_NEAR(dot(q * Vec3::right(), c.up), 0.0f, kTol);  // up lies in the y-z plane
    EXPECT_LT(angle(q, fromEuler(c.expectedEuler)), 1e-2f) << c.forward;
  }
  // A zero vector gives no direction to look in, so identity is returned.
  EXPECT_EQ(lookRotation(Vec3{}), Quat::identity());
  // Forward parallel to up still gives a valid rotation that looks along forward.
  const Quat up = lookRotation(Vec3::up());
  EXPECT_VEC_NEAR(up * Vec3::forward(), Vec3::up(), kTol);
  EXPECT_NEAR(dot(up, up), 1.0f, 1e-5f);
  const Quat down = lookRotation(Vec3::down(), Vec3::up());
  EXPECT_VEC_NEAR(down * Vec3::forward(), Vec3::down(), kTol);
}

TEST(Quat, FromToRotation) {
  // For opposite vectors the cross product is zero and supplies no axis. Any perpendicular axis is
  // then valid, so the loop checks only where the first vector lands.
  const Vec3 pairs[][2] = {
      {Vec3::forward(), Vec3::right()}, {Vec3::up(), Vec3{1, 1, 0}}, {Vec3{1, 2, 3}, Vec3{-3, 0.5f, 2}},
      {Vec3::forward(), Vec3::back()},  {Vec3::up(), Vec3::down()},  {Vec3::right(), Vec3::right()},
  };
  for (const auto& p : pairs) {
    const Quat q = fromToRotation(p[0], p[1]);
    EXPECT_VEC_NEAR(q * normalized(p[0]), normalized(p[1]), kTol) << p[0] << " -> " << p[1];
  }
  // Between perpendicular vectors the shortest turn is unique, so here the whole rotation can be
  // compared.
  EXPECT_LT(angle(fromToRotation(Vec3::forward(), Vec3::right()), fromEuler(Vec3{0, 90, 0})), 1e-3f);
}

TEST(Quat, InverseNormalizeDotAngle) {
  const Quat q = fromEuler(Vec3{10, 70, -20});
  EXPECT_QUAT_NEAR(q * inverse(q), Quat::identity(), 1e-6f);
  EXPECT_VEC_NEAR(inverse(q) * (q * Vec3{1, 2, 3}), (Vec3{1, 2, 3}), 1e-5f);
  EXPECT_QUAT_NEAR(normalized(Quat{0, 2, 0, 0}), (Quat{0, 1, 0, 0}), 1e-7f);
  // Length zero cannot be divided out; identity is the fallback.
  EXPECT_EQ(normalized(Quat{0, 0, 0, 0}), Quat::identity());
  EXPECT_NEAR(dot(q, q), 1.0f, 1e-6f);
  EXPECT_NEAR(angle(Quat::identity(), fromEuler(Vec3{0, 90, 0})), 90.0f, 1e-4f);
  // The shorter way round counts: 20 degrees, not 340.
  EXPECT_NEAR(angle(fromEuler(Vec3{0, 10, 0}), fromEuler(Vec3{0, 350, 0})), 20.0f, 1e-3f);
  // Negating all four components leaves the rotation unchanged, so angle and approximately must
  // both ignore the overall sign.
  const Quat neg{-q.x, -q.y, -q.z, -q.w};
  EXPECT_NEAR(angle(q, neg), 0.0f, 1e-3f);
  EXPECT_TRUE(approximately(q, neg));
  EXPECT_FALSE(approximately(q, Quat::identity()));
}

TEST(Quat, SlerpHalfway) {
  struct Case {
    Vec3 a, b, half;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 90, 0}, {0, 45, 0}},
      {{0, 0, 0}, {90, 0, 0}, {45, 0, 0}},
      {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},  // shortest way through 0
      {{0, 0, 30}, {0, 0, 170}, {0, 0, 100}},
  };
  for (const Case& c : cases) {
    const Quat a = fromEuler(c.a), b = fromEuler(c.b);
    EXPECT_LT(angle(slerp(a, b, 0.5f), fromEuler(c.half)), 1e-3f) << c.a << " " << c.b;
    // At t = 0.5 both ends weigh the same, so lerp meets slerp; at 0.25 the two would generally
    // differ.
    EXPECT_LT(angle(lerp(a, b, 0.5f), fromEuler(c.half)), 1e-3f) << c.a << " " << c.b;  // symmetric case
    EXPECT_QUAT_NEAR(slerp(a, b, 0.0f), a, 1e-6f);
    EXPECT_QUAT_NEAR(slerp(a, b, 1.0f), b, 1e-5f);
    EXPECT_QUAT_NEAR(slerp(a, b, 3.0f), b, 1e-5f);  // clamped
  }
  // Going the other way around the double cover takes the short path too.
  const Quat a = Quat::identity(), b = fromEuler(Vec3{0, 90, 0});
  // The dot product with a is about -0.707. Unless one side is negated first, the halfway point
  // would be 135 degrees the other way instead of 45.
  const Quat negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_LT(angle(slerp(a, negB, 0.5f), fromEuler(Vec3{0, 45, 0})), 1e-3f);
  // t = 2 carries on past b: 2 * 90 = 180.
  EXPECT_LT(angle(slerpUnclamped(a, b, 2.0f), fromEuler(Vec3{0, 180, 0})), 1e-3f);
  // Slerp moves at constant angular speed.
  EXPECT_NEAR(angle(a, slerp(a, fromEuler(Vec3{0, 160, 0}), 0.25f)), 40.0f, 1e-3f);
  // Nearly equal rotations fall back to nlerp without NaNs.
  const Quat tiny = fromEuler(Vec3{0, 0.001f, 0});
  const Quat mid = slerp(a, tiny, 0.5f);
  EXPECT_FALSE(std::isnan(mid.w));
  EXPECT_NEAR(dot(mid, mid), 1.0f, 1e-6f);
}

TEST(Quat, RotateTowards) {
  const Quat a = Quat::identity(), b = fromEuler(Vec3{0, 90, 0});
  EXPECT_NEAR(angle(a, rotateTowards(a, b, 30)), 30.0f, 1e-3f);
  EXPECT_QUAT_NEAR(rotateTowards(a, b, 120), b, 1e-6f);  // no overshoot
  // With no angle left, scaling the step by maxDelta / angle would divide by zero; the target must
  // come back instead.
  EXPECT_QUAT_NEAR(rotateTowards(b, b, 5), b, 1e-6f);
  Quat q = a;
  // Nine steps cover the 90 degrees, and the tenth must leave the result at b.
  for (int i = 0; i < 10; ++i) q = rotateTowards(q, b, 10);
  EXPECT_QUAT_NEAR(q, b, 1e-5f);
}

}  // namespace
}  // namespace bl
