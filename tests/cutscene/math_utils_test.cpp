/*
 * Checks the quaternion and easing helpers of MathUtils against values that can be worked out by
 * hand. Easing is sampled inside and outside 0 to 1, where its pieces could divide by zero; Slerp,
 * log, exp and squad are compared with rotations of known angle. The tests share no state, and the
 * quaternion comparisons go through one helper that looks at the four components.
 */
#include "cutscene/math_utils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/mathf.h"

namespace busline {
namespace {

using bl::Quat;

// Compares component by component, so q and -q count as different here although they are the same
// rotation. A helper that returned the right rotation with the other sign would fail.
void expectQuatNear(Quat a, Quat b, const std::string& what, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
  EXPECT_NEAR(a.w, b.w, eps) << what;
}

TEST(MathUtilsTest, EvenEaseLeavesTheParameterAndEveryEaseStaysFiniteAndInRange) {
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.999f}) EXPECT_FLOAT_EQ(MathUtils::Ease(t, 0, 1), t) << t;

  struct Bounds {
    float k1, k2;
  };
  // At t >= 1 the ease-out piece divides by 1 - k2 (zero for k2 = 1); frames past a
  // segment's end give such t, and t < 0 divides by k1 = 0.
  for (const Bounds b :
       {Bounds{0, 1}, Bounds{0.2f, 0.8f}, Bounds{0.3f, 1}, Bounds{0, 0.5f}, Bounds{0.5f, 0.5f}}) {
    const std::string what = "k1 " + std::to_string(b.k1) + ", k2 " + std::to_string(b.k2);
    // Starts below the range, so the first sample passes the order check whatever value in 0 to 1
    // it has.
    float previous = -1;
    for (float t : {-0.5f, 0.0f, 0.2f, 0.5f, 0.8f, 0.99f, 1.0f, 1.5f, 40.0f}) {
      const float s = MathUtils::Ease(t, b.k1, b.k2);
      ASSERT_TRUE(std::isfinite(s)) << what << " at t " << t;
      EXPECT_GE(s, 0) << what << " at t " << t;
      EXPECT_LE(s, 1) << what << " at t " << t;
      // The sample times rise, so each result must be at least the one before; 1e-6 allows for
      // rounding where the curve is flat at 0 or 1.
      EXPECT_GE(s, previous - 1e-6f) << what << ": the ease turns back at t " << t;
      previous = s;
    }
    EXPECT_FLOAT_EQ(MathUtils::Ease(1, b.k1, b.k2), 1) << what;
    EXPECT_FLOAT_EQ(MathUtils::Ease(0, b.k1, b.k2), 0) << what;
  }
}

TEST(MathUtilsTest, SlerpOfOppositeRotationsGoesThroughThePerpendicularOne) {
  const Quat p = bl::angleAxis(40, {0.3f, 1, 0.2f});
  const Quat minusP{-p.x, -p.y, -p.z, -p.w};
  // Perpendicular to p: the dot product is -x*y + y*x - z*w + w*z = 0. Between p and -p the arc
  // has no direction of its own, so the test pins the one that goes through r. Half way, both p
  // and r weigh sin 45 degrees, about 0.707, which keeps the length at 1.
  const Quat r{-p.y, p.x, -p.w, p.z};
  const float k = std::sin(bl::kPi / 4);
  expectQuatNear(MathUtils::Slerp(p, minusP, 0.5f),
                 {(p.x + r.x) * k, (p.y + r.y) * k, (p.z + r.z) * k, (p.w + r.w) * k}, "opposite at 0.5");

  const Quat q = bl::angleAxis(100, {0, 1, 0});
  expectQuatNear(MathUtils::Slerp(p, p, 0.3f), p, "equal rotations");
  expectQuatNear(MathUtils::Slerp(p, q, 0), p, "start");
  expectQuatNear(MathUtils::Slerp(p, q, 1), q, "end");
  expectQuatNear(MathUtils::Slerp(bl::Quat::identity(), q, 0.5f), bl::angleAxis(50, {0, 1, 0}), "half way");
}

TEST(MathUtilsTest, LogAndExpInvertEachOtherAndSquadPassesThroughItsEnds) {
  for (const Quat q :
       {bl::Quat::identity(), bl::angleAxis(30, {1, 0, 0}), bl::angleAxis(170, {0.2f, 1, -0.4f})}) {
    expectQuatNear(MathUtils::GetQuatExp(MathUtils::GetQuatLog(q)), q, "exp(log q)");
    EXPECT_NEAR(MathUtils::GetQuatLength(q), 1, 1e-6f);
    // The conjugate is the inverse just for unit length, which the line before has checked.
    expectQuatNear(q * MathUtils::GetQuatConjugate(q), bl::Quat::identity(), "q times its conjugate");
  }
  const Quat q0 = bl::angleAxis(0, {0, 1, 0}), q1 = bl::angleAxis(30, {0, 1, 0});
  const Quat q2 = bl::angleAxis(70, {0, 1, 0}), q3 = bl::angleAxis(90, {0, 1, 0});
  // Each intermediate is made from a key and its two neighbours: a1 belongs to q1 (0, 30, 70
  // degrees), a2 to q2 (30, 70, 90 degrees).
  const Quat a1 = MathUtils::GetSquadIntermediate(q0, q1, q2),
             a2 = MathUtils::GetSquadIntermediate(q1, q2, q3);
  expectQuatNear(MathUtils::GetQuatSquad(0, q1, q2, a1, a2), q1, "squad at 0");
  expectQuatNear(MathUtils::GetQuatSquad(1, q1, q2, a1, a2), q2, "squad at 1");
  // Rotations about one axis: squad stays on that axis, between the two angles.
  float degrees = 0;
  bl::Vec3 axis;
  bl::toAngleAxis(bl::normalized(MathUtils::GetQuatSquad(0.5f, q1, q2, a1, a2)), degrees, axis);
  EXPECT_GT(degrees, 30);
  EXPECT_LT(degrees, 70);
  // The sign matters: the same turn given as a negative axis with 360 minus the angle would fail
  // here.
  EXPECT_NEAR(axis.y, 1, 1e-4f);
  expectQuatNear(MathUtils::GetSquadIntermediate(q1, q1, q1), q1, "intermediate of equal rotations");
}

}  // namespace
}  // namespace busline
