/*
 * Checks how key presses and pad sticks become axis values between -1 and 1. The first tests call
 * the smoothing and dead-zone functions directly with numbers worked out by hand. The rest feed
 * keys or pad events into an input fixture, run a frame and read the axis, since input given
 * between frames counts from the next frame on. Most of them use frames of 0.1 s, in which an axis
 * at the default rate of 3 per second moves by 0.3.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input_test_support.h"
#include "platform/input/input_axis.h"

namespace bl {
namespace {

using namespace input_test;

// A held direction moves the value by sensitivity times seconds and stops at 1 or -1. With no
// direction gravity pulls it back to 0 without overshooting. On a reversal the value first drops
// to 0, so 0.8 pushed the other way for 0.1 s ends at -0.3.
TEST(AxisSmoothing, StepsAgainstHandWorkedValues) {
  const AxisSettings settings;  // sensitivity and gravity 3 per second, snapping
  struct Case {
    const char* name;
    float from;
    int direction;
    float seconds;
    float expected;
  };
  const std::vector<Case> cases{
      {"rises by 3/s", 0, 1, 0.1f, 0.3f},
      {"falls by 3/s", 0, -1, 0.1f, -0.3f},
      {"stops at 1", 0.9f, 1, 0.1f, 1},
      {"stops at -1", -0.95f, -1, 0.1f, -1},
      {"released falls back by 3/s", 0.5f, 0, 0.1f, 0.2f},
      {"released from below rises back", -0.5f, 0, 0.1f, -0.2f},
      {"released stops at 0, not past it", 0.1f, 0, 0.1f, 0},
      {"reversal snaps to 0, then moves", 0.8f, -1, 0.1f, -0.3f},
      {"reversal from below snaps too", -0.6f, 1, 1.0f / 60, 0.05f},
      {"a 60th of a second", 0, 1, 1.0f / 60, 0.05f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(stepAxis(c.from, c.direction, c.seconds, settings), c.expected, 1e-5f) << c.name;
  }
  AxisSettings noSnap;
  noSnap.snap = false;
  // Without the snap the reversal starts from the old value: 0.8 - 0.3 = 0.5.
  EXPECT_NEAR(stepAxis(0.8f, -1, 0.1f, noSnap), 0.5f, 1e-5f);
}

TEST(AxisSmoothing, DeadZoneIsCutAndTheRestStretched) {
  struct Case {
    float stick, expected;
  };
  // What lies beyond the dead zone is stretched to the full range, so there is no jump at its
  // edge: (0.595 - 0.19) / 0.81 = 0.5. The sign is kept.
  for (Case c : {Case{0.1f, 0}, Case{-0.19f, 0}, Case{0.595f, 0.5f}, Case{-1, -1}, Case{1, 1}}) {
    EXPECT_NEAR(applyDeadZone(c.stick, 0.19f), c.expected, 1e-5f) << c.stick;
  }
}

TEST(Axes, FollowTheKeysFrameByFrame) {
  // At ten frames a second each frame moves the axis by 0.3.
  struct Frame {
    std::vector<std::string> press, release;
    // The raw value is the plain sum of the directions held, without smoothing, so opposite keys
    // give 0.
    float horizontal, raw;
  };
  const std::vector<Frame> frames{
      {{"right"}, {}, 0.3f, 1},
      {{}, {}, 0.6f, 1},
      {{}, {}, 0.9f, 1},
      {{}, {}, 1.0f, 1},
      {{"a"}, {"right"}, -0.3f, -1},  // reversal snaps through 0
      {{"d"}, {}, -0.0f, 0},          // both ways held: back towards 0
      {{}, {}, 0, 0},
      {{}, {"a", "d"}, 0, 0},
  };
  InputFixture f;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    for (const std::string& k : frames[i].press) f.input->pressKey(k);
    for (const std::string& k : frames[i].release) f.input->releaseKey(k);
    f.frame(0.1);
    EXPECT_NEAR(f.input->axis("Horizontal"), frames[i].horizontal, 1e-5f);
    EXPECT_EQ(f.input->axisRaw("Horizontal"), frames[i].raw);
  }
}

TEST(Axes, VerticalAndJumpFromTheirKeys) {
  InputFixture f;
  f.input->pressKey("w");
  f.input->pressKey("space");
  f.frame(0.1);
  EXPECT_NEAR(f.input->axis("Vertical"), 0.3f, 1e-5f);
  EXPECT_NEAR(f.input->axis("Jump"), 0.3f, 1e-5f);
  f.input->releaseKey("w");
  f.input->pressKey("down");
  f.frame(0.1);
  // Going from up to down snaps the 0.3 to 0 before moving, hence -0.3 and not 0.
  EXPECT_NEAR(f.input->axis("Vertical"), -0.3f, 1e-5f);
}

TEST(Axes, RunInRealTimeWhateverTheTimeScale) {
  InputFixture f;
  f.engine.time().setTimeScale(0.00005f);  // the pause menu's
  f.input->pressKey("up");
  f.frame(0.1);
  // The full 0.3 is reached because the axis moves with the frame's real 0.1 s; scaled time would
  // leave it almost at 0.
  EXPECT_NEAR(f.input->axis("Vertical"), 0.3f, 1e-5f);
}

TEST(Axes, APadStickDrivesThemDirectly) {
  InputFixture f;
  f.input->handleEvent(padAxisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  // SDL counts a stick's y axis downwards, so a negative value means up and must give a positive
  // Vertical.
  f.input->handleEvent(padAxisEvent(7, SDL_CONTROLLER_AXIS_LEFTY, -16383));  // half way up
  f.frame();
  EXPECT_NEAR(f.input->axis("Horizontal"), 1, 1e-4f);
  EXPECT_NEAR(f.input->axisRaw("Horizontal"), 1, 1e-4f);
  EXPECT_NEAR(f.input->axis("Vertical"), (0.5f - 0.19f) / 0.81f, 1e-3f);
  // A key pushing the other way is weaker than the stick until it has built up.
  f.input->pressKey("left");
  f.frame(0.1);
  EXPECT_NEAR(f.input->axis("Horizontal"), 1, 1e-4f);
  f.input->handleEvent(padAxisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 1000));  // inside the dead zone
  f.frame(0.1);
  // The key's own value kept building under the stick, -0.3 in the last frame and -0.6 now, and
  // shows once the stick falls to 0.
  EXPECT_NEAR(f.input->axis("Horizontal"), -0.6f, 1e-4f);
}

TEST(Axes, CanBeDefinedByTheGame) {
  InputFixture f;
  AxisSettings throttle;
  throttle.name = "Throttle";
  throttle.positive = {"i"};
  throttle.negative = {"k"};
  throttle.sensitivity = 10;
  f.input->defineAxis(throttle);
  f.input->pressKey("i");
  f.frame(0.05);
  // 10 per second for 0.05 s gives 0.5.
  EXPECT_NEAR(f.input->axis("Throttle"), 0.5f, 1e-5f);

  AxisSettings broken;
  broken.name = "Broken";
  broken.positive = {"warp drive"};
  // A key name that is not known is reported when the axis is defined, before anything reads it.
  f.input->defineAxis(broken);
  ASSERT_EQ(f.engine.log().count(LogLevel::Error), 1);
  EXPECT_NE(f.engine.log().entries()[0].text.find("'warp drive'"), std::string::npos);
}

}  // namespace
}  // namespace bl
