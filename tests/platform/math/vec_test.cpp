/*
 * Pins the vector functions to results worked out by hand. Small integers and halves are exact in
 * float, so many checks compare with ==, and those where a root or division may round use a
 * tolerance. Degenerate input, such as a zero vector, must give a defined result. moveTowards and
 * smoothDamp are also run in loops that feed each result back in, because overshoot can show up
 * only after several steps.
 */
#include "platform/math/vec.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace bl {
namespace {

TEST(Vec, OperatorsAndConstants) {
  const Vec3 a{1, 2, 3}, b{4, 5, 6};
  EXPECT_EQ(a + b, (Vec3{5, 7, 9}));
  EXPECT_EQ(b - a, (Vec3{3, 3, 3}));
  EXPECT_EQ(-a, (Vec3{-1, -2, -3}));
  EXPECT_EQ(a * 2.0f, (Vec3{2, 4, 6}));
  EXPECT_EQ(2.0f * a, (Vec3{2, 4, 6}));
  EXPECT_EQ(b / 2.0f, (Vec3{2, 2.5f, 3}));
  Vec3 c = a;
  c += b;
  c -= a;
  c *= 2.0f;
  c /= 4.0f;
  // Adding b and subtracting a leaves b = {4, 5, 6}; times 2 and divided by 4 gives half of it.
  EXPECT_EQ(c, (Vec3{2, 2.5f, 3}));
  EXPECT_NE(a, b);
  EXPECT_EQ(scale(a, b), (Vec3{4, 10, 18}));
  EXPECT_EQ(min(Vec3{1, 5, 3}, Vec3{2, 4, 6}), (Vec3{1, 4, 3}));
  EXPECT_EQ(max(Vec3{1, 5, 3}, Vec3{2, 4, 6}), (Vec3{2, 5, 6}));
  EXPECT_EQ(Vec3::forward(), (Vec3{0, 0, 1}));
  EXPECT_EQ(Vec3::right(), (Vec3{1, 0, 0}));
  EXPECT_EQ(Vec3::left(), -Vec3::right());
  EXPECT_EQ(Vec3::back(), -Vec3::forward());
  EXPECT_EQ(Vec3::down(), -Vec3::up());
  EXPECT_EQ(Vec2::up() + Vec2::right(), Vec2::one());
  EXPECT_EQ(a[0] + a[1] + a[2], 6.0f);
  // xz() drops the y of 2, and fromXZ() puts the 7 in its place.
  EXPECT_EQ(fromXZ(xz(Vec3{1, 2, 3}), 7), (Vec3{1, 7, 3}));
  // This compiles only while the constructor, operator+ and operator== can be used in constant
  // expressions.
  static_assert(Vec3{1, 2, 3} + Vec3{1, 1, 1} == Vec3{2, 3, 4});
}

TEST(Vec, CrossIsLeftHandedLayout) {
  EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
  EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
  EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
  EXPECT_EQ(cross(Vec3::up(), Vec3::right()), Vec3::back());
  EXPECT_EQ(dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}), 12.0f);
  EXPECT_EQ(cross(Vec2::right(), Vec2::up()), 1.0f);
}

TEST(Vec, LengthAndNormalize) {
  EXPECT_EQ(length(Vec3{3, 4, 0}), 5.0f);
  EXPECT_EQ(sqrLength(Vec3{3, 4, 0}), 25.0f);
  EXPECT_EQ(distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
  EXPECT_VEC_NEAR(normalized(Vec3{0, 0, 10}), Vec3::forward(), 1e-7f);
  // A vector this short counts as having no direction: the result is zero, not a unit vector blown
  // up from rounding noise.
  EXPECT_EQ(normalized(Vec3{1e-6f, 0, 0}), Vec3::zero());
  EXPECT_EQ(normalized(Vec3{}), Vec3::zero());
  EXPECT_VEC_NEAR(normalized(Vec2{3, 4}), (Vec2{0.6f, 0.8f}), 1e-6f);
}

TEST(Vec, LerpClampsT) {
  const Vec3 a{0, 0, 0}, b{10, 20, 30};
  EXPECT_EQ(lerp(a, b, 0.5f), (Vec3{5, 10, 15}));
  EXPECT_EQ(lerp(a, b, 2.0f), b);
  EXPECT_EQ(lerp(a, b, -1.0f), a);
  EXPECT_EQ(lerpUnclamped(a, b, 2.0f), (Vec3{20, 40, 60}));
}

TEST(Vec, MoveTowardsNeverOvershoots) {
  struct Case {
    Vec3 from, to;
    float maxDelta;
    Vec3 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},      {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
      {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}}, {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
      {{0, 0, 0}, {0, 0, 5}, 5, {0, 0, 5}},
  };
  // {3, 4, 0} is 5 away, so a step of 2.5 goes half way to {1.5, 2, 0}, while a step of 10 stops
  // at the target. The case with equal points has distance 0 and must not divide by it.
  for (const Case& c : cases) EXPECT_VEC_NEAR(moveTowards(c.from, c.to, c.maxDelta), c.expected, 1e-6f);
  Vec3 p{};
  const Vec3 target{1, 2, 2};
  for (int i = 0; i < 10; ++i) {
    p = moveTowards(p, target, 0.7f);
    EXPECT_LE(distance(Vec3{}, p), 3.0f + 1e-6f);
  }
  // The target is 3 away: four steps of 0.7 reach 2.8, the fifth covers the rest, and the others
  // must leave the point exactly there.
  EXPECT_EQ(p, target);
  EXPECT_EQ(moveTowards(Vec2{}, Vec2{0, 1}, 5), (Vec2{0, 1}));
}

TEST(Vec, Angles) {
  struct Case {
    Vec3 from, to;
    float unsignedDeg, signedAboutUp;
  };
  const Case cases[] = {
      {Vec3::forward(), Vec3::right(), 90, 90},  {Vec3::forward(), Vec3::left(), 90, -90},
      {Vec3::forward(), Vec3::back(), 180, 180}, {Vec3::forward(), Vec3::forward() * 3.0f, 0, 0},
      {Vec3::forward(), Vec3{1, 0, 1}, 45, 45},  {Vec3::right(), Vec3{-1, 0, 1}, 135, -135},
      {Vec3::zero(), Vec3::right(), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(angle(c.from, c.to), c.unsignedDeg, 1e-4f) << c.from << " " << c.to;
    EXPECT_NEAR(std::fabs(signedAngle(c.from, c.to, Vec3::up())), c.unsignedDeg, 1e-4f);
    // At 0 and 180 degrees the cross product vanishes, so its sign is down to rounding and only
    // the magnitude is checked above.
    if (c.unsignedDeg > 0 && c.unsignedDeg < 180) {
      EXPECT_NEAR(signedAngle(c.from, c.to, Vec3::up()), c.signedAboutUp, 1e-4f) << c.from << " " << c.to;
    }
  }
  // The cosine of 1e-4 rad is 1 - 5e-9, which rounds to 1 in float, so a plain acos would return 0
  // here.
  EXPECT_NEAR(angle(Vec3{1, 0, 0}, Vec3{1, 1e-4f, 0}), 1e-4f * kRad2Deg, 1e-6f);  // precise near 0
  EXPECT_NEAR(signedAngle(Vec2::right(), Vec2::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(Vec2::up(), Vec2::right()), -90.0f, 1e-4f);
}

TEST(Vec, ProjectReflectClamp) {
  // The direction needn't have unit length: the dot product 8 over the squared length 4 gives 2,
  // and 2 * {0, 2, 0} is {0, 4, 0}.
  EXPECT_VEC_NEAR(project(Vec3{3, 4, 5}, Vec3{0, 2, 0}), (Vec3{0, 4, 0}), 1e-6f);
  EXPECT_EQ(project(Vec3{3, 4, 5}, Vec3{}), Vec3::zero());
  EXPECT_VEC_NEAR(projectOnPlane(Vec3{3, 4, 5}, Vec3::up()), (Vec3{3, 0, 5}), 1e-6f);
  EXPECT_VEC_NEAR(reflect(Vec3{1, -1, 0}, Vec3::up()), (Vec3{1, 1, 0}), 1e-6f);
  EXPECT_VEC_NEAR(clampMagnitude(Vec3{0, 3, 4}, 2.5f), (Vec3{0, 1.5f, 2}), 1e-6f);
  EXPECT_EQ(clampMagnitude(Vec3{0, 3, 4}, 10), (Vec3{0, 3, 4}));
  EXPECT_TRUE(approximately(Vec3{1, 2, 3}, Vec3{1.0005f, 2, 3}, 1e-3f));
  EXPECT_FALSE(approximately(Vec3{1, 2, 3}, Vec3{1.01f, 2, 3}, 1e-3f));
}

TEST(Vec, SmoothDampConvergesWithoutOvershoot) {
  const Vec3 target{10, -4, 2};
  Vec3 p{}, vel{};
  const float total = distance(p, target);
  float prevRemaining = total;
  for (int i = 0; i < 60 * 10; ++i) {
    // vel is updated by the call and must be kept between steps, as it carries the motion from one
    // step to the next.
    p = smoothDamp(p, target, vel, 0.4f, kInfinity, 1.0f / 60.0f);
    const float remaining = distance(p, target);
    ASSERT_LE(remaining, prevRemaining + 1e-5f) << "step " << i;
    // The path starts at the origin, so target is also the direction of travel; a negative dot
    // product means that p has passed the target.
    ASSERT_GE(dot(target - p, target), -1e-4f) << "overshoot at step " << i;
    prevRemaining = remaining;
  }
  EXPECT_VEC_NEAR(p, target, 1e-3f);
  // A huge initial velocity towards the target is stopped at the target.
  p = Vec3{};
  vel = Vec3{1000, 0, 0};
  p = smoothDamp(p, Vec3{1, 0, 0}, vel, 0.3f, kInfinity, 0.1f);
  EXPECT_EQ(p, (Vec3{1, 0, 0}));
  EXPECT_EQ(vel, Vec3::zero());
  // maxSpeed limits the change per step.
  p = Vec3{};
  vel = Vec3{};
  for (int i = 0; i < 10; ++i) {
    const Vec3 prev = p;
    p = smoothDamp(p, Vec3{0, 0, 100}, vel, 0.5f, 4.0f, 0.1f);
    EXPECT_LE(distance(prev, p), 4.0f * 0.1f + 1e-4f);
  }
}

}  // namespace
}  // namespace bl
