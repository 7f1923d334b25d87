/*
 * Plans routes over the lanes of a generated city and checks that they are legal, reasonably short
 * and laid out as their users expect. Bays are turned into places on lanes, the planner links two
 * places, and the lane list and point list of the result are compared with the lane network. The
 * later tests cover a goal behind the start, the choice of lane by heading, places that do not
 * exist and points at even spacing.
 */
#include "content/route/route_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/city/city_model.h"

namespace busline {
namespace {

const CityModel& levelsCity() {
  static const CityModel city = generateCity(CityParams{});
  return city;
}

// The distance along the lane is the projection of the access point onto the lane's direction,
// measured from the lane's start.
LanePlace bayPlace(const LaneNetwork& lanes, const Bay& bay) {
  const LaneSegment& s = lanes.segment(bay.accessLane);
  return {bay.accessLane, bl::dot(bay.accessPoint - s.start, s.direction)};
}

// Every step of the route is a lane the previous one links to across its junction.
std::string firstIllegalStep(const LaneNetwork& lanes, const LaneRoute& route) {
  // Starts at the second lane, as each step is judged against the lane before it. A route on a
  // single lane has no step to check.
  for (size_t k = 1; k < route.lanes.size(); ++k) {
    const auto& next = lanes.segment(route.lanes[k - 1]).next;
    if (std::find(next.begin(), next.end(), route.lanes[k]) == next.end()) {
      return "lane " + std::to_string(route.lanes[k - 1]) + " does not lead to " +
             std::to_string(route.lanes[k]);
    }
  }
  return "";
}

TEST(RoutePlanner, EveryDestinationReachesEveryOtherAlongLinkedLanes) {
  const CityModel& city = levelsCity();
  const RoutePlanner planner(city.lanes);
  // A fixed count keeps the loops below from passing on a city with few or no destinations.
  ASSERT_EQ(city.destinations.size(), 13u);
  for (const Destination& a : city.destinations) {
    for (const Destination& b : city.destinations) {
      if (&a == &b) continue;
      const LaneRoute route = planner.plan(bayPlace(city.lanes, a.bay), bayPlace(city.lanes, b.bay));
      ASSERT_TRUE(route.found) << a.name << " -> " << b.name;
      EXPECT_EQ(route.lanes.front(), a.bay.accessLane);
      EXPECT_EQ(route.lanes.back(), b.bay.accessLane);
      EXPECT_EQ(firstIllegalStep(city.lanes, route), "") << a.name << " -> " << b.name;
      // Never shorter than the straight line, never an absurd detour in a 2 km town.
      const float crow = bl::length(b.bay.accessPoint - a.bay.accessPoint);
      // A route may run dead straight, so the small allowance keeps rounding from failing it.
      EXPECT_GE(route.length + 0.01f, crow) << a.name << " -> " << b.name;
      // For places 400 m apart the limit is 2700 m. The fixed 1500 m matters for close pairs,
      // where the lane directions can force a long way round.
      EXPECT_LT(route.length, crow * 3 + 1500) << a.name << " -> " << b.name;
    }
  }
}

TEST(RoutePlanner, PointsRunAlongEachLaneInItsDirection) {
  const CityModel& city = levelsCity();
  const RoutePlanner planner(city.lanes);
  const Destination& a = city.destinations.front();
  const Destination& b = city.destinations.back();
  const LaneRoute route = planner.plan(bayPlace(city.lanes, a.bay), bayPlace(city.lanes, b.bay));
  ASSERT_TRUE(route.found);
  // Pairs (start or entry, lane end) lie on one lane and go its way.
  for (size_t k = 0; k + 1 < route.points.size(); k += 2) {
    const LaneSegment& s = city.lanes.segment(route.lanes[k / 2]);
    const bl::Vec2 step = route.points[k + 1] - route.points[k];
    EXPECT_GE(bl::dot(step, s.direction), -1e-3f) << "lane " << route.lanes[k / 2];
    // The vector is the lane's direction turned by a quarter, so this product is the sideways
    // drift, which must stay under 1 cm.
    EXPECT_LT(std::abs(bl::dot(step, bl::Vec2{-s.direction.y, s.direction.x})), 0.01f);
  }
}

TEST(RoutePlanner, GoalBehindTheStartOnTheSameLaneGoesRoundTheBlock) {
  const CityModel& city = levelsCity();
  const RoutePlanner planner(city.lanes);
  const Bay& bay = city.destinations.front().bay;
  const LanePlace at = bayPlace(city.lanes, bay);
  const float laneLength = city.lanes.segment(at.lane).length();
  struct Case {
    const char* name;
    float fromAlong, toAlong;
    bool roundTheBlock;
  };
  // On a 200 m lane, "ahead" goes from 1 to 199 and measures 198 m. "Behind" goes from 199 to 1,
  // and as lanes run one way it has to leave the lane and come back to it.
  for (const Case& c : {Case{"ahead", 1, laneLength - 1, false}, Case{"behind", laneLength - 1, 1, true}}) {
    const LaneRoute route = planner.plan({at.lane, c.fromAlong}, {at.lane, c.toAlong});
    ASSERT_TRUE(route.found) << c.name;
    EXPECT_EQ(route.lanes.size() > 1, c.roundTheBlock) << c.name;
    EXPECT_EQ(firstIllegalStep(city.lanes, route), "") << c.name;
    if (c.roundTheBlock) {
      EXPECT_GT(route.length, laneLength) << c.name;
    } else {
      EXPECT_NEAR(route.length, laneLength - 2, 1e-3f) << c.name;
    }
  }
}

TEST(RoutePlanner, NearestLaneWithAHeadingTakesTheBusOwnSide) {
  const CityModel& city = levelsCity();
  const RoutePlanner planner(city.lanes);
  const LaneSegment& s = city.lanes.segment(city.destinations.front().bay.accessLane);
  const bl::Vec2 middle = (s.start + s.end) * 0.5f;
  const LanePlace same = planner.nearestLane(middle, s.heading);
  // The sum may pass a full turn: a lane heading of 270 asks for 450, which nearestLane has to
  // take as 90.
  const LanePlace opposite = planner.nearestLane(middle, s.heading + 180);
  EXPECT_EQ(same.lane, city.destinations.front().bay.accessLane);
  // Stops here on a negative index, which the segment lookup below could not use.
  ASSERT_GE(opposite.lane, 0);
  // A negative product means that the two lanes run against each other.
  EXPECT_LT(bl::dot(city.lanes.segment(opposite.lane).direction, s.direction), 0);
}

TEST(RoutePlanner, BadPlacesAndSpacing) {
  const CityModel& city = levelsCity();
  const RoutePlanner planner(city.lanes);
  EXPECT_FALSE(planner.plan({-1, 0}, {0, 0}).found);
  // Lanes count from 0, so the number of lanes is the first index past the end.
  EXPECT_FALSE(planner.plan({0, 0}, {static_cast<int>(city.lanes.segments().size()), 0}).found);
  const LaneRoute straight = planner.plan({0, 0}, {0, city.lanes.segment(0).length()});
  ASSERT_TRUE(straight.found);
  const auto every10 = RoutePlanner::pointsEvery(straight, 10);
  ASSERT_FALSE(every10.empty());
  EXPECT_NEAR(bl::length(every10.front() - straight.points.front()), 10, 1e-3f);
  // The end of the route is kept even when the spacing does not divide its length; a 95 m lane
  // would end on a point at 95 m.
  EXPECT_NEAR(bl::length(every10.back() - straight.points.back()), 0, 1e-3f);
  // A spacing of zero would never advance, so it gives no points at all.
  EXPECT_TRUE(RoutePlanner::pointsEvery(straight, 0).empty());
}

}  // namespace
}  // namespace busline
