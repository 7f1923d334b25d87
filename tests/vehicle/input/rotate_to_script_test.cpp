// The pedal tilt: an even turn to the asked angles over 0.35 s, and a release
// during a press turning back from where the pedal is.
#include <gtest/gtest.h>

#include <algorithm>

#include "input_fixture.h"
#include "vehicle/input/rotate_to_script.h"

namespace busline::test {
namespace {

constexpr double kStep = 0.05;  // s: seven steps make the 0.35 s turn

TEST(RotateToScript, TiltsEvenlyToTheAngleAndBackFromWhereverItIs) {
  InputFixture f;
  bl::Object& pedal = f.image("Pedal", {1700, 40}, {180, 270}, {0.5f, 0})->object();
  pedal.addComponent<RotateToScript>();
  const auto tilt = [&] { return pedal.transform().localEulerAngles().x; };

  pedal.sendMessage("Rotate", bl::Vec3{35, 0, 0}, true);
  f.frames(3, kStep);
  EXPECT_NEAR(tilt(), 15, 1e-3f);
  f.frames(4, kStep);
  EXPECT_NEAR(tilt(), 35, 1e-3f);

  pedal.sendMessage("Rotate", bl::Vec3{0, 0, 0}, true);
  f.frames(4, kStep);
  EXPECT_NEAR(tilt(), 15, 1e-3f);
  // Pressed again and let go at once: it turns back from about 18 degrees and
  // the unfinished press does not pull it down again.
  pedal.sendMessage("Rotate", bl::Vec3{35, 0, 0}, true);
  f.frames(1, kStep);
  pedal.sendMessage("Rotate", bl::Vec3{0, 0, 0}, true);
  float highest = 0;
  for (int i = 0; i < 7; ++i) {
    f.frames(1, kStep);
    highest = std::max(highest, tilt() > 180 ? 0.0f : tilt());
  }
  EXPECT_LE(highest, 20 + 1e-3f);
  EXPECT_NEAR(bl::angle(pedal.transform().localRotation(), bl::Quat::identity()), 0, 1e-2f);
  EXPECT_TRUE(f.errors().empty());
}

}  // namespace
}  // namespace busline::test
