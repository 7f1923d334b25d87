// Room to drive a bus: out of every bay and round every street corner, at the
// tightest and the widest turning circle, nothing stands in the swept path.
#include <gtest/gtest.h>

#include "city_test_support.h"
#include "content/city/bus_sweep.h"

namespace busline {
namespace {

using testing::CityTest;
using testing::Failures;
using testing::where;

// A named rectangle, so that a strike can be reported by what was hit.
struct Obstacle {
  std::string what;
  OrientedRect area;
};

// What a bus could strike: buildings, fences and walls, signal poles and every
// prop but the bushes it rolls over.
std::vector<Obstacle> obstaclesOf(const CityModel& m) {
  std::vector<Obstacle> out;
  for (const Building& b : m.buildings) out.push_back({b.name, b.footprint});
  for (const Prop& p : m.props) {
    if (p.kind != PropKind::Bush)
      out.push_back({propKindName(p.kind), {p.position, propHalfSize(p.kind), p.heading}});
  }
  for (const Fence& f : m.fences) {
    const bl::Vec2 d = f.b - f.a;
    // A fence is a line from a to b and becomes a thin rectangle: centre at the midpoint, 0.2 m to
    // each side, half the length along its heading. From (0, 0) to (0, 10) gives centre (0, 5) and
    // half size (0.2, 5).
    out.push_back({"fence", {(f.a + f.b) * 0.5f, {0.2f, bl::length(d) * 0.5f}, headingOf(d)}});
  }
  for (const Junction& j : m.junctions) {
    // Only the approaches of a signalled junction add a pole here; its 0.3 m square keeps heading
    // 0 whichever way the approach runs.
    if (!j.signalled) continue;
    for (const JunctionApproach& a : j.approaches)
      out.push_back({"signal pole", {a.pole, {0.15f, 0.15f}, 0}});
  }
  return out;
}

void checkPath(const SweptPath& path, const std::string& what, const std::vector<Obstacle>& obstacles,
               Failures& f) {
  for (const Obstacle& o : obstacles) {
    if (path.overlaps(o.area)) f.add(what + " runs into a " + o.what + " at " + where(o.area.center));
  }
}

TEST_P(CityTest, EveryBayCanBeLeftWithoutStrikingAnything) {
  const CityModel& m = city();
  const auto obstacles = obstaclesOf(m);
  // The prison and farm bays belong to the landmarks, not to the destinations, so they are added
  // by hand.
  std::vector<std::pair<std::string, Bay>> bays;
  for (const Destination& d : m.destinations) bays.push_back({d.name, d.bay});
  bays.push_back({"Prison", m.landmarks.prison.bay});
  bays.push_back({"Farm", m.landmarks.farm.bay});
  Failures f;
  for (const auto& [name, bay] : bays) {
    const SweptPath straight = bayExitPath(m.lanes, bay, 0);
    checkPath(straight, "driving straight out of the " + name + " bay", obstacles, f);
    for (float circle : {kTightTurningCircle, kWideTurningCircle, kGentlePullOutCircle}) {
      const SweptPath path = bayExitPath(m.lanes, bay, circle);
      checkPath(path,
                "leaving the " + name + " bay (" + std::to_string(static_cast<int>(circle)) + " m circle)",
                obstacles, f);
      // It ends in the kerb lane, on its centre line.
      const LaneSegment& lane = m.lanes.segment(bay.accessLane);
      const OrientedRect& last = path.poses.back();
      // The lane is lengthened by 50 m at both ends, so a path that ends past the end of its
      // segment is still measured sideways from the centre line and not to the end point.
      if (distancePointSegment(last.center, lane.start - lane.direction * 50.0f,
                               lane.end + lane.direction * 50.0f) > 0.3f) {
        f.add("leaving the " + name + " bay does not end in its lane");
      }
    }
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, EveryStreetCornerLeavesRoomForABusTurningRight) {
  const CityModel& m = city();
  const auto obstacles = obstaclesOf(m);
  const std::vector<SweptPath> corners = cornerPaths(m.lanes);
  // Without this an empty list of corners would pass the loop below with nothing checked.
  EXPECT_GT(corners.size(), 100u);
  Failures f;
  for (const SweptPath& p : corners)
    checkPath(p, "a right turn at " + where(p.poses.front().center), obstacles, f);
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST(BusSweep, TheRearAxleTurnsTighterThanTheTurningCircleAndThePathBendsTheRightWay) {
  const SweptBus bus;
  // For a 26 m circle the radius is 13, so this expects sqrt(169 - 36) - 1.05, about 10.48 m.
  EXPECT_NEAR(rearAxleRadius(bus, 26), std::sqrt(13.0f * 13.0f - 36.0f) - 1.05f, 1e-3f);
  EXPECT_LT(rearAxleRadius(bus, kTightTurningCircle), rearAxleRadius(bus, kWideTurningCircle));
  LaneSegment north, east;
  // The incoming lane stops 10 m short of the crossing point (0, 0) and the outgoing one starts 10
  // m beyond it, so the path has to supply the bend between them.
  north.start = {0, -50}, north.end = {0, -10}, north.direction = {0, 1}, north.heading = 0;
  east.start = {10, 0}, east.end = {50, 0}, east.direction = {1, 0}, east.heading = 90;
  const SweptPath p = rightTurnPath(north, east, kWideTurningCircle);
  EXPECT_NEAR(p.poses.back().heading, 90, 0.5f);
  EXPECT_GT(p.poses.back().center.x, 10) << "ends heading east";
  EXPECT_NEAR(p.poses.back().center.y, 0, 0.3f) << "on the outgoing centre line";
  EXPECT_FALSE(p.touches({-8, 8}, 0.5f)) << "the far corner is never near";
  EXPECT_TRUE(p.touches({0, -20}, 0.1f));
}

}  // namespace
}  // namespace busline
