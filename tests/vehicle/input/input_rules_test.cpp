// The per-frame rules from held controls and axes to throttle, handbrake and
// steering: pedal ramps, a pedal winning over the axis, the steering button
// rule's build-up and return and their rates, the tilt clamp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicle/input/input_rules.h"

namespace busline::inputRules {
namespace {

// Passed as the frame time to the throttle and handbrake tables below, so one call moves a held or
// released control by 0.5 and each expected value can be worked out by hand.
constexpr float kHalfRamp = 0.025f;  // s: half of the 0.05 s a pedal needs from 0 to full

// Each row is a single throttle() call: the value before the frame, what is held, and the value
// after it. The result lies between -1 (full reverse) and 1 (full throttle).
TEST(Throttle, PedalsRampAndWinOverTheAxis) {
  struct Case {
    const char* what;
    float start;
    bool accelerator, reverse;
    float axis;
    float expected;
  };
  // A pedal steps from the current value, not from the axis: with the accelerator held, -0.6
  // becomes -0.1 although the axis still says -0.6. Reverse does not cross 0 while the accelerator
  // is running back: 0.3 less 0.5 ends at 0, not at -0.2, and only a later frame goes below it.
  // With no pedal held, an axis off centre replaces the value without a ramp, so 0.2 becomes -0.6
  // in one call.
  const Case cases[] = {
      {"accelerator ramps up", 0, true, false, 0, 0.5f},
      {"accelerator stops at full", 0.9f, true, false, 0, 1},
      {"accelerator climbs out of full reverse", -1, true, false, 0, -0.5f},
      {"accelerator wins over reverse", 0, true, true, 0, 0.5f},
      {"reverse ramps down", 0, false, true, 0, -0.5f},
      {"reverse stops at full reverse", -0.9f, false, true, 0, -1},
      {"released accelerator runs back", 0.7f, false, false, 0, 0.2f},
      {"released accelerator stops at 0", 0.3f, false, false, 0, 0},
      {"released accelerator runs back before reverse takes over", 0.3f, false, true, 0, 0},
      {"released reverse runs back", -0.7f, false, false, 0, -0.2f},
      {"released reverse stops at 0", -0.3f, false, false, 0, 0},
      {"accelerator over an axis held back", -0.6f, true, false, -0.6f, -0.1f},
      {"reverse over an axis held forward", 0.6f, false, true, 0.6f, 0.1f},
      {"axis holds the throttle", 0.5f, false, false, 0.5f, 0.5f},
      {"axis the other way takes over at once", 0.2f, false, false, -0.6f, -0.6f},
      {"axis beyond its range is full", 0, false, false, 1.5f, 1},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(throttle(c.start, c.accelerator, c.reverse, c.axis, kHalfRamp), c.expected) << c.what;
  }
}

TEST(Throttle, APedalTakesItToFullAndBackInAFewFramesWhateverTheFrameRate) {
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 120}) {
    // Whole frames needed to cover 0.05 s: 1.5 rounds up to 2 at 30 fps, and 60 and 120 fps take 3
    // and 6. Taking off 1e-4 keeps a quotient that float rounding leaves just above 3 from being
    // rounded up to 4.
    const int framesForRamp = static_cast<int>(std::ceil(0.05f / dt - 1e-4f));
    float m = 0;
    for (int i = 0; i < framesForRamp; ++i) m = throttle(m, true, false, 0, dt);
    EXPECT_NEAR(m, 1, 1e-6f) << dt;
    // The way back gets the same number of frames as the way up, so it fails if release is slower
    // than press. At 30 fps two steps would overshoot, which also puts both end stops to the test.
    for (int i = 0; i < framesForRamp; ++i) m = throttle(m, false, false, 0, dt);
    EXPECT_NEAR(m, 0, 1e-6f) << dt;
  }
}

TEST(Handbrake, RampsWhileHeldAndFollowsTheJumpAxisOtherwise) {
  struct Case {
    const char* what;
    float start;
    bool held;
    float jump;
    float expected;
  };
  // The jump axis sets the value only while the handbrake is not held. When held, the ramp goes on
  // from the current value, so 0.4 becomes 0.9 whatever the axis says.
  const Case cases[] = {
      {"held ramps up", 0, true, 0, 0.5f},
      {"held stops at 1", 0.8f, true, 0, 1},
      {"released runs back", 0.7f, false, 0, 0.2f},
      {"released stops at 0", 0.3f, false, 0, 0},
      {"jump axis sets it", 0, false, 0.4f, 0.4f},
      {"jump axis while it runs back", 0.8f, false, 0.3f, 0.3f},
      {"held on top of the axis", 0.4f, true, 0.4f, 0.9f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(handbrake(c.start, c.held, c.jump, kHalfRamp), c.expected) << c.what;
  }
}

// One frame's steps, as the steering buttons give them at 60 frames a second.
constexpr SteerSteps kSixtiethSteps{0.055f, 0.1f};

TEST(ButtonSteering, BuildsUpAndTheOppositeButtonStartsFromTheCentre) {
  struct Case {
    const char* what;
    float start;
    bool right, left;
    float axis;
    float expected;
  };
  // The first step, 0.055, is the build-up and the second, 0.1, the return. The opposite button
  // spends one frame getting from 0.8 to exactly 0, and build-up on the new side starts with the
  // next call.
  const Case cases[] = {
      {"right builds up", 0.2f, true, false, 0, 0.255f},
      {"right stops at full", 0.98f, true, false, 0, 1},
      {"left builds up", -0.2f, false, true, 0, -0.255f},
      {"left from a right turn jumps to the centre", 0.8f, false, true, 0, 0},
      {"right from a left turn jumps to the centre", -0.8f, true, false, 0, 0},
      {"right wins over left", 0, true, true, 0, 0.055f},
      {"released returns towards the centre", 0.5f, false, false, 0, 0.4f},
      {"released never passes the centre", -0.05f, false, false, 0, 0},
      {"the axis steers when it is off centre", 0.5f, false, false, -0.3f, -0.3f},
      {"the axis beyond its range is full", 0, false, false, -1.2f, -1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(buttonSteering(c.start, c.right, c.left, c.axis, kSixtiethSteps), c.expected, 1e-6f)
        << c.what;
  }
}

TEST(ButtonSteering, ReleasedSteeringIsBackInTheCentreWithinASixthOfASecond) {
  for (float dt : {1.0f / 20, 1.0f / 60, 1.0f / 144}) {
    for (float start : {1.0f, 0.55f, 0.05f, -1.0f, -0.37f}) {
      float s = start;
      float seconds = 0;
      // The loop ends only on an exact 0, so a return that hovered round the centre would run into
      // the one-second cap and fail the checks below.
      while (s != 0 && seconds < 1) {
        s = buttonSteering(s, false, false, 0, buttonSteps(dt));
        seconds += dt;
      }
      EXPECT_EQ(s, 0) << start << " at " << 1 / dt << " fps";
      // A sixth of a second, rounded up to whole frames.
      EXPECT_LE(seconds, std::ceil(1 / (6 * dt) - 1e-3f) * dt + 1e-4f) << start << " at " << 1 / dt << " fps";
    }
  }
}

TEST(TiltSteering, FullLockBeyondOneG) {
  struct Case {
    float g, expected;
  };
  // NaN has to come out as 0. It compares false with both limits, so a plain clamp could hand it
  // on to the steering.
  const Case cases[] = {{0.4f, 0.4f}, {-0.4f, -0.4f}, {1.0f, 1},
                        {1.8f, 1},    {-2.5f, -1},    {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(tiltSteering(c.g), c.expected) << c.g;
}

}  // namespace
}  // namespace busline::inputRules
