// The sandbox spinner counts whole turns; a wild speed must cost one step per frame, not a loop per turn.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "devscenes/demo_spinner.h"
#include "platform/core/engine.h"

namespace bl {
namespace {

TEST(DemoSpinner, CountsTurnsAndKeepsTheAngleWithinOneTurnAtAnySpeed) {
  struct Case {
    float speed;  // degrees/s
    int frames;   // at 0.25 s each
    int turns;
    float angle;
  };
  const std::vector<Case> cases = {
      {90, 2, 0, 45},
      {-720, 3, 1, 180},
      {1440, 4, 4, 0},
      {1e30f, 1, std::numeric_limits<int>::max(), -1},  // -1: any angle within the turn
      // Subtracting the whole turns rounds below zero here; the remainder of 7.5e27 by 360 is 328.
      {3e28f, 1, std::numeric_limits<int>::max(), 328},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    Engine engine;
    engine.types().add<DemoSpinner>("DemoSpinner");
    auto* spinner = engine.createObject("Spinner")->addComponent<DemoSpinner>();
    spinner->speed = c.speed;
    for (int i = 0; i < c.frames; ++i) engine.runFrame(0.25);
    EXPECT_EQ(spinner->turns, c.turns);
    EXPECT_GE(spinner->angle, 0.0f);
    EXPECT_LT(spinner->angle, 360.0f);
    if (c.angle >= 0) {
      EXPECT_NEAR(spinner->angle, c.angle, 1e-3);
    }
  }
}

}  // namespace
}  // namespace bl
