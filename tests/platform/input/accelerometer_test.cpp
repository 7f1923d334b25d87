#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "input_test_support.h"
#include "platform/input/accelerometer.h"

namespace bl {
namespace {

using namespace input_test;

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Accelerometer, SensorReadingsTurnWithTheScreen) {
  const float g = SDL_STANDARD_GRAVITY;
  struct Case {
    const char* name;
    float reading[3];  // m/s^2 in the device's own axes
    int orientation;
    Vec3 expected;  // g in screen axes
  };
  const std::vector<Case> cases{
      {"face up on a table", {0, 0, g}, SDL_ORIENTATION_PORTRAIT, {0, 0, -1}},
      {"upright in portrait", {0, g, 0}, SDL_ORIENTATION_PORTRAIT, {0, -1, 0}},
      {"upright in landscape, right edge up", {g, 0, 0}, SDL_ORIENTATION_LANDSCAPE, {0, -1, 0}},
      {"upright in landscape, left edge up", {-g, 0, 0}, SDL_ORIENTATION_LANDSCAPE_FLIPPED, {0, -1, 0}},
      // The screen's right edge lowered: in landscape that edge is the device's bottom, in flipped landscape
      // its top.
      {"landscape tilted right", {0, g, 0}, SDL_ORIENTATION_LANDSCAPE, {1, 0, 0}},
      {"flipped landscape tilted right", {0, -g, 0}, SDL_ORIENTATION_LANDSCAPE_FLIPPED, {1, 0, 0}},
      {"upside down portrait", {0, -g, 0}, SDL_ORIENTATION_PORTRAIT_FLIPPED, {0, -1, 0}},
      {"unknown orientation reads as portrait", {g, 0, 0}, SDL_ORIENTATION_UNKNOWN, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(accelerationFromSensor(c.reading, c.orientation), c.expected);
  }
}

TEST(Accelerometer, KeysTiltAnImaginedPhoneWhenThereIsNoSensor) {
  InputFixture f;
  f.frame();
  expectNear(f.input->acceleration(), {0, 0, -1});
  f.input->pressKey("e");
  f.frame(0.25);  // 45 degrees at 180 degrees a second
  expectNear(f.input->acceleration(), {0.70711f, 0, -0.70711f});
  f.frame(0.5);  // on to the 90-degree limit
  expectNear(f.input->acceleration(), {1, 0, 0});
  f.input->releaseKey("e");
  f.input->pressKey("q");
  f.frame(1.0);
  expectNear(f.input->acceleration(), {-1, 0, 0});
}

TEST(Accelerometer, APadsRightStickTiltsToo) {
  InputFixture f;
  f.input->handleEvent(padAxisEvent(2, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
  f.frame(1.0);
  expectNear(f.input->acceleration(), {1, 0, 0});
}

TEST(Accelerometer, AScriptedReadingTakesOverFromTheNextFrame) {
  InputFixture f;
  f.input->setAcceleration({0.4f, -0.2f, -0.9f});
  expectNear(f.input->acceleration(), {0, 0, -1});
  f.frame();
  expectNear(f.input->acceleration(), {0.4f, -0.2f, -0.9f});
  f.input->pressKey("e");  // the keys no longer tilt once readings arrive
  f.frame(1.0);
  expectNear(f.input->acceleration(), {0.4f, -0.2f, -0.9f});
  f.input->setAcceleration({1.7f, 0, 0});  // shaking: more than 1 g is passed on as it is
  f.frame();
  EXPECT_NEAR(f.input->acceleration().x, 1.7f, 1e-6f);
  f.input->setAcceleration({std::nanf(""), 0, 0});  // a broken script must not steer the bus into NaN
  f.frame();
  EXPECT_NEAR(f.input->acceleration().x, 1.7f, 1e-6f);
  EXPECT_EQ(f.engine.log().count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace bl
