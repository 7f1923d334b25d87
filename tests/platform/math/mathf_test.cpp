/*
 * Checks the scalar helpers: clamping, interpolation, stepping towards a target, wrapped angles,
 * periodic ramps, tolerant comparison and damped motion. Single calls are compared with literal
 * values, while moveTowards and smoothDamp also run in loops that feed each result back in and
 * look for overshoot at each step. smoothDamp keeps its velocity in a variable owned by the
 * caller, which must be passed on from one step to the next.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

TEST(Mathf, ClampAndLerp) {
  EXPECT_EQ(clamp(5.0f, 0, 1), 1.0f);
  EXPECT_EQ(clamp(-2, 0, 10), 0);
  EXPECT_EQ(clamp01(0.25f), 0.25f);
  EXPECT_EQ(clamp01(-1.0f), 0.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
  // Without the clamp t = 2 extrapolates: 2 + 2 * 2 = 6.
  EXPECT_EQ(lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(inverseLerp(2.0f, 4.0f, 10.0f), 1.0f);
  // Equal ends would divide by zero; the defined answer is 0.
  EXPECT_EQ(inverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
  // Zero counts as positive, so the result is never 0 here.
  EXPECT_EQ(sign(0.0f), 1.0f);
  EXPECT_EQ(sign(-0.5f), -1.0f);
  EXPECT_EQ(sign(7.0f), 1.0f);
  // Fails to compile if these helpers stop being constexpr.
  static_assert(clamp01(2.0f) == 1.0f && lerp(0.0f, 10.0f, 0.5f) == 5.0f);
}

TEST(Mathf, SmoothStep) {
  EXPECT_EQ(smoothStep(0, 10, 0), 0.0f);
  EXPECT_EQ(smoothStep(0, 10, 1), 10.0f);
  EXPECT_FLOAT_EQ(smoothStep(0, 10, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(smoothStep(0, 1, 0.25f), 0.15625f);  // 3t^2 - 2t^3
  EXPECT_EQ(smoothStep(0, 10, 3), 10.0f);
}

struct MoveCase {
  float current, target, maxDelta, expected;
};
TEST(Mathf, MoveTowardsNeverOvershoots) {
  const MoveCase cases[] = {
      {0, 10, 3, 3}, {0, 10, 20, 10}, {0, -10, 3, -3}, {9, 10, 3, 10},
      {5, 5, 1, 5},  {-1, 1, 2, 1},   {0, 10, 0, 0},
  };
  for (const MoveCase& c : cases) {
    EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << "->" << c.target;
  }
  // Three steps of 0.3 reach about 0.9 and the fourth is cut short to land on the target, where
  // the remaining steps must stay. That is why exact equality holds at the end.
  float v = 0;
  for (int i = 0; i < 20; ++i) {
    v = moveTowards(v, 1.0f, 0.3f);
    EXPECT_LE(v, 1.0f);
  }
  EXPECT_EQ(v, 1.0f);
}

struct AngleCase {
  float a, b, expected;
};
TEST(Mathf, DeltaAngleWraps) {
  // Results lie in (-180, 180], so a half turn in either direction reports +180. From 10 to 350
  // the raw 340 becomes 340 - 360 = -20.
  const AngleCase cases[] = {
      {10, 350, -20}, {350, 10, 20},  {0, 180, 180},    {0, -180, 180},
      {0, 540, 180},  {720, 30, 30},  {0, 190, -170},   {-170, 170, -20},
      {0, 0, 0},      {90, -90, 180}, {1080, 1079, -1}, {45, 45 + 360 * 3, 0},
  };
  for (const AngleCase& c : cases) EXPECT_NEAR(deltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << "->" << c.b;
}

TEST(Mathf, AngleHelpers) {
  // The result is not wrapped: 350 + 20 * 0.5 = 360, not 0.
  EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(lerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
  EXPECT_NEAR(lerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);  // t clamped
  // A partial step likewise counts on from the current angle: 350 + 5 = 355.
  EXPECT_NEAR(moveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  EXPECT_NEAR(moveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);  // returns the target itself
  EXPECT_NEAR(moveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

TEST(Mathf, RepeatAndPingPong) {
  // AngleCase is reused with a as the value and b as the length. Negative input wraps upwards, so
  // -0.5 over 2 gives 1.5 where fmod would give -0.5, and a length of 0 yields 0.
  const AngleCase repeats[] = {{5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {4, 2, 0},
                               {0, 3, 0},       {-6, 3, 0},       {7, 0, 0}};
  for (const AngleCase& c : repeats) {
    const float r = repeat(c.a, c.b);
    EXPECT_NEAR(r, c.expected, 1e-5f) << c.a << " mod " << c.b;
    if (c.b > 0) {
      EXPECT_GE(r, 0.0f);
      EXPECT_LT(r, c.b);
    }
  }
  EXPECT_LT(repeat(-1e-9f, 360.0f), 360.0f);  // rounding never yields length itself
  // One full cycle is twice the length: 5.5 - 4 = 1.5 on the rise, and -1 acts like 3, which is 1
  // on the way down.
  const AngleCase pings[] = {{0, 2, 0}, {1, 2, 1},       {2, 2, 2}, {3, 2, 1},
                             {4, 2, 0}, {5.5f, 2, 1.5f}, {-1, 2, 1}};
  for (const AngleCase& c : pings) EXPECT_NEAR(pingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
}

TEST(Mathf, Approximately) {
  EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-6f));
  // Near zero the limit lies between 7e-5 and 1e-4; at 1e6 it lies between 0.5 and 2.
  EXPECT_TRUE(approximately(0.0f, 7e-5f));
  EXPECT_FALSE(approximately(0.0f, 1e-4f));
  EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));  // relative tolerance
  EXPECT_FALSE(approximately(1e6f, 1e6f + 2.0f));
  EXPECT_FALSE(approximately(1.0f, 1.001f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    float from, to, velocity, smoothTime, maxSpeed;
  };
  // A starting velocity of 100 would fly past the target at 1 if overshoot were not stopped, and a
  // smoothTime of 0 must not lead to a division by zero.
  const Case cases[] = {
      {0, 10, 0, 0.3f, kInfinity}, {10, -5, 0, 1.0f, kInfinity}, {0, 1, 100, 0.2f, kInfinity},
      {0, 100, 0, 0.5f, 20},       {3, 3, 0, 0.3f, kInfinity},   {0, 1, 0, 0.0f, kInfinity},
  };
  for (const Case& c : cases) {
    float x = c.from, vel = c.velocity, prev = c.from;
    // Flips the sign for falling cases so that one inequality covers both directions.
    const float dir = c.to >= c.from ? 1.0f : -1.0f;
    // 1800 steps of 1/60 s give 30 seconds to settle.
    for (int i = 0; i < 60 * 30; ++i) {
      x = smoothDamp(x, c.to, vel, c.smoothTime, c.maxSpeed, 1.0f / 60.0f);
      ASSERT_LE((x - c.to) * dir, 1e-6f) << "overshoot at step " << i;
      ASSERT_GE((x - prev) * dir, -1e-6f) << "moved backwards at step " << i;
      if (c.maxSpeed < kInfinity) {
        // At speed 20 one step may cover 20 / 60 = 0.333; the extra terms only absorb rounding.
        ASSERT_LE(std::fabs(x - prev), c.maxSpeed / 60.0f * 1.01f + 1e-5f);
      }
      prev = x;
    }
    EXPECT_NEAR(x, c.to, 1e-3f);
    EXPECT_NEAR(vel, 0.0f, 1e-2f);
  }
  // Zero delta time changes nothing and never divides by zero.
  float vel = 2.0f;
  EXPECT_EQ(smoothDamp(1.0f, 1.0f, vel, 0.3f, kInfinity, 0.0f), 1.0f);
  EXPECT_EQ(vel, 2.0f);
  // Hand-checked first step from 0 to 1: omega = 2/0.5 = 4, x = 0.4,
  // exp = 1/(1 + 0.4 + 0.48*0.16 + 0.235*0.064); change = -1, temp = (0 + 4*-1)*0.1 = -0.4,
  // velocity = (0 - 4*-0.4)*exp = 1.6 exp, output = 1 + (-1 - 0.4)*exp = 1 - 1.4 exp.
  vel = 0.0f;
  // e is about 0.670, which puts the position near 0.062 and the velocity near 1.07.
  const float e = 1.0f / (1.0f + 0.4f + 0.48f * 0.16f + 0.235f * 0.064f);
  EXPECT_NEAR(smoothDamp(0.0f, 1.0f, vel, 0.5f, kInfinity, 0.1f), 1.0f - 1.4f * e, 1e-6f);
  EXPECT_NEAR(vel, 1.6f * e, 1e-5f);
}

}  // namespace
}  // namespace bl
