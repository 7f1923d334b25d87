// The autopilot's geometry and rules without a scene: the path it follows,
// pure pursuit's steering, the speeds it allows and the bay test.
#include "autopilot/driving_rules.h"

#include <gtest/gtest.h>

#include "autopilot/drive_plan.h"
#include "content/city/street_graph.h"

namespace busline {
namespace {

using bl::Vec2;

TEST(DrivePath, KeepsItsPlaceOnARouteThatComesBackBesideItself) {
  // Up one side of a U and down the other, 8 m apart.
  const DrivePath path({{0, 0}, {0, 100}, {8, 100}, {8, 0}});
  EXPECT_FLOAT_EQ(path.length(), 208);
  // Near the start of the way down, but still on the way up: the search window decides.
  const Vec2 p{3, 10};
  EXPECT_NEAR(path.nearest(p, 0, 30), 10, 1e-3f);
  EXPECT_NEAR(path.nearest(p, 150, 208), 198, 1e-3f);
  // Past the end the path carries on along its last segment.
  EXPECT_NEAR(path.pointAt(218).y, -10, 1e-3f);
  EXPECT_NEAR(path.turnWithin(95, 20), 180, 1e-3f);
  EXPECT_TRUE(DrivePath({{1, 1}, {1, 1.05f}}).empty());
}

TEST(PurePursuit, SteersTowardsTheTargetForwardsAndMirroredBackwards) {
  BusPose bus;
  bus.middle = {0, 0};
  bus.heading = 0;  // facing +z, +x on the right
  bus.wheelbase = 6;
  struct Case {
    const char* what;
    Vec2 target;
    bool reversing;
    float sign;  // of the steering
  };
  const Case cases[] = {
      {"ahead", {0, 15}, false, 0},
      {"ahead right", {5, 15}, false, 1},
      {"ahead left", {-5, 15}, false, -1},
      {"behind, to the right", {5, -15}, true, 1},
      {"behind, to the left", {-5, -15}, true, -1},
      {"straight behind", {0, -15}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float steering = pursuitSteering(bus, c.target, 35, c.reversing);
    if (c.sign == 0) {
      EXPECT_NEAR(steering, 0, 1e-4f);
    } else {
      EXPECT_GT(steering * c.sign, 0.05f);
    }
    EXPECT_LE(std::fabs(steering), 1);
  }
  // A target beside the bus asks for full lock, never more.
  EXPECT_FLOAT_EQ(pursuitSteering(bus, {10, 0}, 35), 1);
}

TEST(SpeedRules, SlowForTurnsAheadAndStopOnTheMark) {
  const DrivingSettings s;
  EXPECT_FLOAT_EQ(cornerSpeed(0, s), s.cruiseSpeed);
  EXPECT_FLOAT_EQ(cornerSpeed(90, s), s.rightAngleSpeed);
  EXPECT_FLOAT_EQ(cornerSpeed(180, s), s.uTurnSpeed);
  EXPECT_FLOAT_EQ(speedToStopWithin(-1, 2), 0);

  // A right-angle turn 200 m along a straight road.
  const DrivePath path({{0, 0}, {0, 200}, {100, 200}});
  const float inf = bl::kInfinity;
  EXPECT_FLOAT_EQ(speedAhead(path, 0, inf, s), s.cruiseSpeed);
  EXPECT_NEAR(speedAhead(path, 195, inf, s), s.rightAngleSpeed, 0.5f);
  const float approaching = speedAhead(path, 170, inf, s);
  EXPECT_GT(approaching, s.rightAngleSpeed);
  EXPECT_LT(approaching, s.cruiseSpeed);
  // A stop at the end: walking pace close to it, nothing once on it.
  EXPECT_LE(speedAhead(path, 295, 300, s), s.parkingSpeed);
  EXPECT_GT(speedAhead(path, 295, 300, s), 0);
  EXPECT_FLOAT_EQ(speedAhead(path, 299.9f, 300, s), 0);
}

TEST(BayTest, FourWheelsInsideAndTheBaysWayWhenTested) {
  const DrivingSettings s;
  const OrientedRect bay{{10, 20}, {1.8f, 8}, 90};  // facing +x, 16 m long
  const std::array<Vec2, 4> parked = {Vec2{13, 21}, Vec2{13, 19}, Vec2{7, 21}, Vec2{7, 19}};
  const std::array<Vec2, 4> oneOut = {Vec2{13, 22.5f}, Vec2{13, 19}, Vec2{7, 21}, Vec2{7, 19}};
  struct Case {
    const char* what;
    std::array<Vec2, 4> wheels;
    float heading;
    bool directionTest;
    bool inside;
  };
  const Case cases[] = {
      {"parked its way", parked, 92, true, true},
      {"facing back, tested", parked, 270, true, false},
      {"facing back, not tested", parked, 270, false, true},
      {"askew beyond the tolerance", parked, 90 + s.bayHeadingTolerance + 5, true, false},
      {"a wheel outside", oneOut, 90, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(standsInBay(c.wheels, c.heading, bay, c.directionTest, s), c.inside);
  }
}

}  // namespace
}  // namespace busline

namespace busline {
namespace {

LaneNetwork planTestLanes(const std::vector<std::vector<bl::Vec2>>& chains) {
  StreetGraph graph;
  for (const auto& chain : chains) {
    std::vector<int> nodes;
    for (bl::Vec2 p : chain) nodes.push_back(graph.addNode(p));
    graph.addStreet("Street", RoadKind::Street, nodes);
  }
  return LaneNetwork::build(graph);
}

TEST(DrivePlan, JoinsTheGatesDrivesThroughTheLastAndNamesAGateItCannotReach) {
  // Northbound lanes run at x = +1.75; a second street stands apart from the first.
  const LaneNetwork lanes = planTestLanes({{{0, -100}, {0, 300}}, {{500, -100}, {500, 300}}});
  const bl::Vec2 start{1.75f, 0};
  const DrivePlan plan = planDrive(lanes, start, 0, {{{1.75f, 100}, 0}, {{1.75f, 200}, 0}}, std::nullopt);
  ASSERT_EQ(plan.error, "");
  EXPECT_NEAR(plan.path.pointAt(0).y, 0, 1e-3f);
  EXPECT_NEAR(plan.path.pointAt(plan.stopAt).y, 212, 0.5f) << "through the last gate by a bus length";
  EXPECT_NEAR(plan.path.length(), 212, 0.5f) << "straight up the lane, not round a loop";

  // A gate just behind the bus on its own lane is taken as passed, not driven round to.
  const DrivePlan behind = planDrive(lanes, start, 0, {{{1.75f, -5}, 0}, {{1.75f, 100}, 0}}, std::nullopt);
  ASSERT_EQ(behind.error, "");
  EXPECT_NEAR(behind.path.length(), 112, 0.5f);

  const DrivePlan apart = planDrive(lanes, start, 0, {{{1.75f, 100}, 0}, {{501.75f, 100}, 0}}, std::nullopt);
  EXPECT_EQ(apart.error, "no legal drive to gate 2");
  EXPECT_TRUE(apart.path.empty());
}

}  // namespace
}  // namespace busline
