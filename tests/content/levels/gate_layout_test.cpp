/*
 * Plans lane routes between the bays of a generated city and checks the gates that layGates puts
 * along them. A bay is first turned into a lane and a distance along it, the planner joins two
 * such places into a route, and each resulting gate is measured against the geometry of its lane.
 * Every ordered pair of destinations is driven, then one drive with a stop on the way, then input
 * that has nothing to drive. The tests share one read-only city.
 */
#include "content/levels/gate_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/city/city_model.h"

namespace busline {
namespace {

// Built on the first call and kept for the whole run, so the tests pay for one city and references
// into it stay valid.
const CityModel& gateCity() {
  static const CityModel city = generateCity(CityParams{});
  return city;
}

// Projects the access point onto the lane: for a lane starting at (0, 0) and heading (1, 0), an
// access point at (30, 0) gives 30.
LanePlace placeOfBay(const LaneNetwork& lanes, const Bay& bay) {
  const LaneSegment& s = lanes.segment(bay.accessLane);
  return {bay.accessLane, bl::dot(bay.accessPoint - s.start, s.direction)};
}

// On a 50 m lane from (0, 0) along +x, the point (20, 3) gives 3. The point (60, 0) lies on the
// line but past the end, so it gets 1e9 and fails any tolerance.
float offLaneCentre(const LaneSegment& s, bl::Vec2 p) {
  const float along = bl::dot(p - s.start, s.direction);
  if (along < -1e-3f || along > s.length() + 1e-3f) return 1e9f;
  return bl::length(p - (s.start + s.direction * along));
}

// Entry k of nextTurn describes the link in entry k of next. A lane that is not linked counts as
// no turn.
bool isTurn(const LaneSegment& from, int lane) {
  for (size_t k = 0; k < from.next.size(); ++k) {
    if (from.next[k] == lane) return from.nextTurn[k] != Turn::Straight;
  }
  return false;
}

// Every drive between two destinations: on lane centres, facing the lane's way, at most 120 m
// apart, gates split off a long stretch at least 60 m apart, one just into every lane a turn
// leads to, and the last one 15 m short of the goal.
TEST(GateLayoutTest, GatesAlongEveryDriveBetweenDestinations) {
  const CityModel& city = gateCity();
  const RoutePlanner planner(city.lanes);
  const GateSpacing spacing;
  int drives = 0, turns = 0;
  for (const Destination& a : city.destinations) {
    for (const Destination& b : city.destinations) {
      if (&a == &b) continue;
      const std::string drive = a.name + " -> " + b.name;
      const LaneRoute route = planner.plan(placeOfBay(city.lanes, a.bay), placeOfBay(city.lanes, b.bay));
      ASSERT_TRUE(route.found) << drive;
      const std::vector<GatePlace> gates = layGates(city.lanes, {route});
      ASSERT_FALSE(gates.empty()) << drive;
      ++drives;
      // Starting from 0 holds the first gate to the same spacing limit, measured from the start of
      // the drive.
      float previous = 0;
      for (size_t k = 0; k < gates.size(); ++k) {
        const GatePlace& g = gates[k];
        const LaneSegment& lane = city.lanes.segment(g.lane);
        EXPECT_LT(offLaneCentre(lane, g.position), 1e-3f) << drive << " gate " << k;
        EXPECT_FLOAT_EQ(g.heading, lane.heading) << drive << " gate " << k;
        EXPECT_LE(g.distance - previous, spacing.most + 1e-3f) << drive << " gate " << k;
        EXPECT_GT(g.distance, previous) << drive << " gate " << k;
        // Only two neighbouring Between gates have a minimum gap; a gate at a turn or at the goal
        // may follow closely.
        if (g.reason == GateReason::Between && k + 1 < gates.size() &&
            gates[k + 1].reason == GateReason::Between) {
          EXPECT_GE(gates[k + 1].distance - g.distance, spacing.most / 2 - 15) << drive << " gate " << k;
        }
        previous = g.distance;
      }
      EXPECT_EQ(gates.back().reason, GateReason::Goal) << drive;
      EXPECT_NEAR(gates.back().distance, route.length - spacing.beforeGoal, 1.0f) << drive;
      for (size_t k = 1; k < route.lanes.size(); ++k) {
        if (!isTurn(city.lanes.segment(route.lanes[k - 1]), route.lanes[k])) continue;
        ++turns;
        bool gated = false;
        // A gate on either side of the turn will do.
        for (const GatePlace& g : gates)
          gated = gated || g.lane == route.lanes[k] || g.lane == route.lanes[k - 1];
        EXPECT_TRUE(gated) << drive << ": no gate at the turn into lane " << route.lanes[k];
      }
    }
  }
  // Each of the 13 destinations is paired with the 12 others, 156 drives in all.
  EXPECT_EQ(drives, 13 * 12);
  EXPECT_GT(turns, drives) << "the drives turn, so the turn rule was put to the test";
}

TEST(GateLayoutTest, AWaypointGetsItsGateAndTheLegsJoinUp) {
  const CityModel& city = gateCity();
  const RoutePlanner planner(city.lanes);
  const Destination& start = city.destinations[0];
  const Destination& via = city.destinations[5];
  const Destination& goal = city.destinations[9];
  const LanePlace viaPlace = placeOfBay(city.lanes, via.bay);
  const LaneRoute first = planner.plan(placeOfBay(city.lanes, start.bay), viaPlace);
  const LaneRoute second = planner.plan(viaPlace, placeOfBay(city.lanes, goal.bay));
  ASSERT_TRUE(first.found && second.found);
  const std::vector<GatePlace> gates = layGates(city.lanes, {first, second});
  int waypoints = 0;
  for (const GatePlace& g : gates) {
    if (g.reason != GateReason::Waypoint) continue;
    ++waypoints;
    EXPECT_EQ(g.lane, viaPlace.lane);
    EXPECT_LT(bl::length(g.position - via.bay.accessPoint), 1.0f);
    // Distances count from the start of the whole drive, so the waypoint's gate stands at the full
    // length of the first leg, not short of it.
    EXPECT_NEAR(g.distance, first.length, 1.0f);
  }
  EXPECT_EQ(waypoints, 1);
  // Legs of 800 m and 600 m with 15 m before the goal would put the last gate at 1385 m.
  EXPECT_NEAR(gates.back().distance, first.length + second.length - GateSpacing{}.beforeGoal, 1.0f);
}

TEST(GateLayoutTest, ADriveNotFoundGivesNoGates) {
  EXPECT_TRUE(layGates(gateCity().lanes, {LaneRoute{}}).empty());
  EXPECT_TRUE(layGates(gateCity().lanes, {}).empty());
}

}  // namespace
}  // namespace busline
