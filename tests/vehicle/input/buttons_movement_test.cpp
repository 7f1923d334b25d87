// The button-driven mover: along its own forward axis or about its own up
// axis while a button is held, by a fixed amount per frame.
#include <gtest/gtest.h>

#include "input_fixture.h"
#include "vehicle/input/buttons_movement.h"

namespace busline::test {
namespace {

TEST(ButtonsMovement, MovesAndTurnsPerFrameWhileAButtonIsHeld) {
  using Op = void (ButtonsMovement::*)();
  struct Case {
    const char* what;
    float yaw;  // degrees, the object's heading at the start
    Op press;
    Op release;         // nullptr: held throughout
    bl::Vec3 position;  // after 10 frames, released after 5 when it has a release
    float heading;      // degrees
  };
  const Case cases[] = {
      {"forward", 0, &ButtonsMovement::ForwardButtonPressed, nullptr, {0, 0, 1}, 0},
      {"forward when facing right", 90, &ButtonsMovement::ForwardButtonPressed, nullptr, {1, 0, 0}, 90},
      {"reverse", 0, &ButtonsMovement::ReverseButtonPressed, nullptr, {0, 0, -1}, 0},
      {"forward let go",
       0,
       &ButtonsMovement::ForwardButtonPressed,
       &ButtonsMovement::ForwardButtonReleased,
       {0, 0, 0.5f},
       0},
      {"reverse let go",
       0,
       &ButtonsMovement::ReverseButtonPressed,
       &ButtonsMovement::ReverseButtonReleased,
       {0, 0, -0.5f},
       0},
      {"right", 0, &ButtonsMovement::RightButtonPressed, nullptr, {0, 0, 0}, 1},
      {"left", 0, &ButtonsMovement::LeftButtonPressed, nullptr, {0, 0, 0}, 359},
      {"right let go",
       0,
       &ButtonsMovement::RightButtonPressed,
       &ButtonsMovement::RightButtonReleased,
       {0, 0, 0},
       0.5f},
      {"left let go",
       0,
       &ButtonsMovement::LeftButtonPressed,
       &ButtonsMovement::LeftButtonReleased,
       {0, 0, 0},
       359.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    bl::Object* o = f.engine.createObject("Mover");
    o->transform().setEulerAngles({0, c.yaw, 0});
    auto* mover = o->addComponent<ButtonsMovement>();
    (mover->*c.press)();
    for (int i = 0; i < 10; ++i) {
      if (i == 5 && c.release) (mover->*c.release)();
      // Uneven frame times: the steps are per frame all the same.
      f.frames(1, i % 2 ? 1.0 / 30 : 1.0 / 120);
    }
    const bl::Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, c.position.x, 1e-4f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_NEAR(p.z, c.position.z, 1e-4f);
    EXPECT_NEAR(o->transform().eulerAngles().y, c.heading, 1e-3f);
  }
}

}  // namespace
}  // namespace busline::test
