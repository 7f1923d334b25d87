// The street plan and its lanes, checked on every parameter set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "city_test_support.h"
#include "content/city/street_index.h"

namespace busline {
namespace {

using testing::CityTest;
using testing::Failures;
using testing::where;

// Holds a generated city's roads, lanes, river crossings and junctions to rules of shape and
// driving. The tests read one const model per parameter set from a cache, so they share it without
// changing it and can run in any order. Where a loop may meet many offenders, it adds each place
// to a local Failures list that is checked after the loop, so one bad edge doesn't hide the next.
// Plan x grows eastwards and y northwards.
TEST_P(CityTest, RoadsEndOnlyInJunctionsOrBends) {
  const StreetGraph& g = city().graph();
  Failures f;
  for (size_t n = 0; n < g.nodes().size(); ++n) {
    // A node with two edges is a bend; with none or one, the road stops there.
    if (g.degree(static_cast<int>(n)) < 2)
      f.add("dead end at " + where(g.node(static_cast<int>(n)).position));
  }
  for (size_t e = 0; e < g.edges().size(); ++e) {
    if (g.length(static_cast<int>(e)) < 40)
      f.add("edge shorter than 40 m at " + where(g.start(static_cast<int>(e))));
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, LanesKeepToTheRightAndClearOfJunctions) {
  const StreetGraph& g = city().graph();
  Failures f;
  for (const LaneSegment& s : city().lanes.segments()) {
    const bl::Vec2 edgeDir = s.forward ? g.direction(s.edge) : -g.direction(s.edge);
    const bl::Vec2 origin = g.node(s.fromNode).position;
    const float expected = g.profile(s.edge).laneOffset(s.lane);
    for (bl::Vec2 p : {s.start, s.end}) {
      // The dot product drops the distance along the road and leaves the signed distance to the
      // right of the centre line. With edgeDir (0, 1), a point 30 m along and 2 m to the right
      // gives 2. For a lane that isn't forward, edgeDir is already turned round, so right is the
      // driver's own.
      const float side = bl::dot(p - origin, rightOf(edgeDir));
      if (std::fabs(side - expected) > 0.01f) f.add("lane off its place at " + where(p));
    }
    if (bl::dot(s.direction, edgeDir) < 0.999f) f.add("lane against its edge at " + where(s.start));
    if (s.length() < 15) f.add("lane shorter than 15 m at " + where(s.start));
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, EveryLaneReachesEveryOtherLane) {
  const LaneNetwork& lanes = city().lanes;
  // Two searches replace one from every lane: if lane 0 reaches every lane and every lane reaches
  // lane 0, any lane gets to any other by way of lane 0. The second relies on previous mirroring
  // next.
  for (bool backwards : {false, true}) {
    const auto seen = testing::reachableLanes(lanes, 0, backwards);
    const auto missing = std::count(seen.begin(), seen.end(), false);
    EXPECT_EQ(missing, 0) << (backwards ? "lanes that cannot reach lane 0: " : "lanes lane 0 cannot reach: ")
                          << missing;
  }
}

TEST_P(CityTest, TurnsAreMadeFromTheMatchingLane) {
  const LaneNetwork& lanes = city().lanes;
  const StreetGraph& g = city().graph();
  Failures f;
  for (const LaneSegment& s : lanes.segments()) {
    const int lanesHere = g.profile(s.edge).lanesPerDirection;
    for (size_t k = 0; k < s.next.size(); ++k) {
      // Lane 0 lies at the kerb and lanesHere - 1 innermost. With two lanes, right turns leave
      // from 0 and left turns from 1; with one lane both limits are 0, so it may turn either way.
      if (s.nextTurn[k] == Turn::Right && s.lane != 0)
        f.add("right turn from an inner lane at " + where(s.end));
      if (s.nextTurn[k] == Turn::Left && s.lane != lanesHere - 1)
        f.add("left turn from the kerb lane at " + where(s.end));
      if (lanes.segment(s.next[k]).edge == s.edge) f.add("u-turn at " + where(s.end));
    }
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, TheRiverIsCrossedOnlyByBridgesAndOneIsTheBombBridge) {
  const CityModel& m = city();
  const StreetGraph& g = m.graph();
  const River& river = m.landmarks.river;
  int bombs = 0;
  Failures f;
  for (size_t e = 0; e < g.edges().size(); ++e) {
    const bl::Vec2 a = g.start(static_cast<int>(e)), b = g.end(static_cast<int>(e));
    // An edge crosses if it spans the water from south to north and overlaps it in x. For water
    // from y = 100 to 140, an edge from 80 to 160 crosses, but one from 110 to 160 doesn't.
    const bool crosses = std::min(a.y, b.y) < river.south && std::max(a.y, b.y) > river.north &&
                         std::max(a.x, b.x) > river.west && std::min(a.x, b.x) < river.east;
    // This also fails a bridge mark on an edge that crosses nothing.
    if (crosses != g.edge(static_cast<int>(e)).bridge)
      f.add("river crossing without a bridge at " + where(a));
  }
  for (const BridgeDeck& b : m.landmarks.bridges) {
    const float south = b.deck.center.y - b.deck.halfSize.y, north = b.deck.center.y + b.deck.halfSize.y;
    if (south > river.south || north < river.north) f.add(b.name + " does not span the water");
    if (!b.bomb) continue;
    ++bombs;
    EXPECT_EQ(b.pieces.size(), static_cast<size_t>(kBombBridgePieces));
    float length = 0;
    for (const OrientedRect& p : b.pieces) length += 2 * p.halfSize.y;
    EXPECT_NEAR(length, 2 * b.deck.halfSize.y, 0.01f) << "the pieces make up the whole deck";
  }
  EXPECT_EQ(bombs, 1);
  EXPECT_GE(m.landmarks.bridges.size(), 5u) << "three grid bridges and two on the ring";
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, SpecialRoadsExist) {
  const CityModel& m = city();
  const StreetGraph& g = m.graph();
  const auto count = [&](auto pred) { return std::count_if(g.edges().begin(), g.edges().end(), pred); };
  EXPECT_GE(count([](const StreetEdge& e) { return e.cobbled; }), 1);
  EXPECT_EQ(count([](const StreetEdge& e) { return e.kind == RoadKind::Alley; }), 1);
  EXPECT_GE(count([](const StreetEdge& e) { return e.kind == RoadKind::Avenue; }), 4);
  const auto ringStreet = std::find_if(g.streets().begin(), g.streets().end(),
                                       [](const Street& s) { return s.kind == RoadKind::Ring; });
  ASSERT_NE(ringStreet, g.streets().end());
  EXPECT_TRUE(ringStreet->loop);
  // The country road runs out of town to the farm loop.
  const Street& country = g.streets()[m.layout.grid.countryRoad];
  const Street& farm = g.streets()[m.layout.grid.farmLoop];
  EXPECT_TRUE(farm.loop);
  // Node order matters here: the country road starts on the ring and ends on the farm loop, so its
  // front edge, where the checkpoint must be, is the one leaving town.
  EXPECT_NE(std::find(farm.nodes.begin(), farm.nodes.end(), country.nodes.back()), farm.nodes.end());
  EXPECT_NE(std::find(ringStreet->nodes.begin(), ringStreet->nodes.end(), country.nodes.front()),
            ringStreet->nodes.end());
  EXPECT_EQ(m.landmarks.checkpoint.edge, country.edges.front());
}

TEST_P(CityTest, StopLinesAndSignalsSitOnTheRightOfEachApproach) {
  const CityModel& m = city();
  const StreetGraph& g = m.graph();
  const StreetIndex index(g);
  Failures f;
  int signalled = 0;
  for (const Junction& j : m.junctions) {
    signalled += j.signalled;
    float previous = -1;
    for (const JunctionApproach& a : j.approaches) {
      const bl::Vec2 u = headingVector(a.heading);
      const bl::Vec2 toStop = a.stopLineCenter - j.center;
      // u points the way traffic drives in. With u = (0, 1), a stop line at (3, -12) from the
      // centre gives -12 along u and 3 to its right, and passes both tests.
      if (bl::dot(toStop, u) >= 0) f.add("stop line beyond the junction centre at " + where(j.center));
      if (bl::dot(toStop, rightOf(u)) <= 0)
        f.add("stop line on the left of its approach at " + where(j.center));
      if (index.clearance(a.pole, RoadWidth::Carriageway) <= 0.3f)
        f.add("signal pole on a carriageway at " + where(a.pole));
      const bl::Vec2 box{a.trigger.center.x, a.trigger.center.z};
      if (bl::dot(box - j.center, rightOf(u)) <= 0)
        f.add("signal trigger over oncoming lanes at " + where(j.center));
      // -u points back to where the traffic comes from, so northbound traffic has the bearing 180.
      // Bearings may repeat but not fall from one approach to the next.
      const float from = headingOf(-u);
      if (from < previous) f.add("approaches not clockwise at " + where(j.center));
      previous = from;
    }
  }
  EXPECT_GT(signalled, 0);
  EXPECT_TRUE(f.empty()) << f.report();
}

}  // namespace
}  // namespace busline
