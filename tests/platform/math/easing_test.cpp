/*
 * Checks the easing curves against values worked out by hand, and the lookup between curves and
 * their names. The loops over kCases tie each curve to its name and its halfway value, so one new
 * row gives a curve the endpoint, clamping, near-end and name checks. MoreHandValues adds points
 * that fall in particular branches of the piecewise curves.
 */
#include "platform/math/easing.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace bl {
namespace {

struct EaseCase {
  Ease e;
  const char* name;
  float half;  // hand-computed ease(e, 0.5)
};
// Hand computations for t = 0.5:
//   SineIn 1 - cos(pi/4); SineOut sin(pi/4); SineInOut (1 - cos(pi/2))/2; QuadOut 1 - 0.25;
//   CubicOut 1 - 0.125; ExpoIn 2^-5; ExpoOut 1 - 2^-5; ExpoInOut (2 - 2^0)/2;
//   BackOut 1 + 2.70158 * -0.125 + 1.70158 * 0.25 = 1.0876975;
//   ElasticOut 2^-5 * sin(4.25 * 2pi/3) + 1 = 2^-5 * sin(5pi/6) + 1 = 1 + 1/64;
//   BounceOut second arc: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75 = 7.5625/484 + 0.75 = 0.765625.
const EaseCase kCases[] = {
    {Ease::Linear, "linear", 0.5f},
    {Ease::SineIn, "easeInSine", 0.29289322f},
    {Ease::SineOut, "easeOutSine", 0.70710678f},
    {Ease::SineInOut, "easeInOutSine", 0.5f},
    {Ease::QuadOut, "easeOutQuad", 0.75f},
    {Ease::CubicOut, "easeOutCubic", 0.875f},
    {Ease::ExpoIn, "easeInExpo", 0.03125f},
    {Ease::ExpoOut, "easeOutExpo", 0.96875f},
    {Ease::ExpoInOut, "easeInOutExpo", 0.5f},
    {Ease::BackOut, "easeOutBack", 1.0876975f},
    {Ease::ElasticOut, "easeOutElastic", 1.015625f},
    {Ease::BounceOut, "easeOutBounce", 0.765625f},
};

TEST(Easing, EndpointsExactAndHalfway) {
  for (const EaseCase& c : kCases) {
    // Compared exactly because a bare formula can miss the end: 2^(10t - 10) gives 2^-10, not 0,
    // at t = 0.
    EXPECT_EQ(ease(c.e, 0.0f), 0.0f) << c.name;
    EXPECT_EQ(ease(c.e, 1.0f), 1.0f) << c.name;
    EXPECT_NEAR(ease(c.e, 0.5f), c.half, 1e-6f) << c.name;
    EXPECT_EQ(ease(c.e, -0.5f), 0.0f) << c.name;  // clamped
    EXPECT_EQ(ease(c.e, 1.5f), 1.0f) << c.name;
  }
}

TEST(Easing, MoreHandValues) {
  EXPECT_NEAR(ease(Ease::ExpoIn, 0.1f), 1.0f / 512.0f, 1e-7f);       // 2^(1 - 10)
  EXPECT_NEAR(ease(Ease::ExpoOut, 0.1f), 0.5f, 1e-6f);               // 1 - 2^-1
  EXPECT_NEAR(ease(Ease::ExpoInOut, 0.25f), 1.0f / 64.0f, 1e-7f);    // 2^-5 / 2
  EXPECT_NEAR(ease(Ease::BounceOut, 0.2f), 7.5625f * 0.04f, 1e-6f);  // first arc
  // This arc is centred on 2.25/2.75, and 0.8 - 2.25/2.75 = -0.2/11. The next line uses the arc
  // centred on 2.625/2.75 in the same way.
  EXPECT_NEAR(ease(Ease::BounceOut, 0.8f), 0.94f, 1e-6f);            // 7.5625 * (0.2/11)^2 + 0.9375
  EXPECT_NEAR(ease(Ease::BounceOut, 0.95f), 0.98453125f, 1e-6f);     // 7.5625 * (0.05/11)^2 + 0.984375
  // The bounce arcs meet at 1/2.75, 2/2.75 and 2.5/2.75 (value 1 there), without jumps.
  for (float edge : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
    // The first arc has slope 2 * 7.5625 / 2.75 = 5.5 at its end, so a step of 1e-5 moves the
    // value by about 5.5e-5, well inside the tolerance.
    EXPECT_NEAR(ease(Ease::BounceOut, edge - 1e-5f), 1.0f, 1e-3f) << edge;
    EXPECT_NEAR(ease(Ease::BounceOut, edge + 1e-5f), 1.0f, 1e-3f) << edge;
  }
  EXPECT_NEAR(ease(Ease::QuadOut, 0.1f), 0.19f, 1e-6f);
  // Near the ends the curves approach their end values (no jump at the forced endpoints).
  for (const EaseCase& c : kCases) {
    // The tolerance must leave room for ExpoIn, which is still about 0.00098 at t = 1e-4.
    EXPECT_NEAR(ease(c.e, 1e-4f), 0.0f, 2e-3f) << c.name;
    EXPECT_NEAR(ease(c.e, 1.0f - 1e-4f), 1.0f, 2e-3f) << c.name;
  }
}

TEST(Easing, NamesRoundTrip) {
  for (const EaseCase& c : kCases) {
    bool ok = false;
    EXPECT_EQ(easeFromName(c.name, &ok), c.e) << c.name;
    EXPECT_TRUE(ok);
    EXPECT_EQ(easeName(c.e), c.name);
  }
  // Linear is both a real result and the fallback for unknown names, so only the flag tells the
  // two apart.
  bool ok = true;
  EXPECT_EQ(easeFromName("easeInBounce", &ok), Ease::Linear);
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_EQ(easeFromName("Linear", &ok), Ease::Linear);  // case-sensitive
  EXPECT_FALSE(ok);
  EXPECT_EQ(easeFromName(""), Ease::Linear);
}

}  // namespace
}  // namespace bl
