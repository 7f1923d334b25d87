// The navigation arrow's aim: along the planned route ahead of the bus, round
// its bends before the bus gets there, and straight at the target once close.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "navaid/nav_route.h"

namespace busline {
namespace {

// Difference of two headings, -180..180 degrees.
float navTurnBetween(float a, float b) {
  return std::remainder(a - b, 360.0f);
}

TEST(NavRoute, TheArrowPointsAlongTheRouteToTheCurrentTarget) {
  // North 100 m, then east 100 m to a gate at (100, 100).
  const DrivePath route({{0, 0}, {0, 100}, {100, 100}});
  const NavTarget gate{NavTarget::Kind::Gate, {100, 100}};
  struct Case {
    const char* what;
    bl::Vec2 bus;
    float progress;  // where the last frame found the bus along the route
    float heading;   // deg, 0 = north (+z), 90 = east (+x)
  };
  const Case cases[] = {
      {"at the start: north, though the gate is north-east", {0, 0}, 0, 0},
      {"beside the route, it leads back onto it", {6, 40}, 40, -23.2f},
      {"before the corner, it already turns into the bend", {0, 95}, 90, 60.9f},
      {"after the corner: east", {30, 100}, 130, 90},
      {"close to the gate, straight at it", {95, 98}, 190, 68.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArrowAim aim = aimArrow(route, c.progress, c.bus, gate, 14);
    EXPECT_NEAR(navTurnBetween(aim.heading, c.heading), 0, 0.5f) << aim.heading;
  }
}

TEST(NavRoute, WithoutARouteTheArrowPointsStraightAtTheTarget) {
  const NavTarget bay{NavTarget::Kind::Bay, {-50, 50}};
  const ArrowAim aim = aimArrow(DrivePath(), 0, {0, 0}, bay, 14);
  EXPECT_NEAR(navTurnBetween(aim.heading, -45), 0, 1e-3f);
}

TEST(NavRoute, ProgressAlongTheRouteDoesNotJumpToWhereTheRouteComesBackNearby) {
  // Out 60 m north and back 4 m beside itself: standing at 10 m out, the way back is as near.
  const DrivePath route({{0, 0}, {0, 60}, {4, 60}, {4, 0}});
  const NavTarget end{NavTarget::Kind::Bay, {4, 0}};
  const ArrowAim aim = aimArrow(route, 8, {2.1f, 10}, end, 14);
  EXPECT_NEAR(aim.progress, 10, 0.5f);
  EXPECT_NEAR(navTurnBetween(aim.heading, 0), 0, 10) << "it keeps pointing out, not back";
}

}  // namespace
}  // namespace busline
