// Buildings, scenery and destinations against the roads, on every parameter set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "city_test_support.h"
#include "content/city/street_index.h"

namespace busline {
namespace {

using testing::CityTest;
using testing::Failures;
using testing::where;

TEST_P(CityTest, NoBuildingStandsOnARoadOrAnotherBuilding) {
  const CityModel& m = city();
  const StreetGraph& g = m.graph();
  const StreetIndex index(g);
  Failures f;
  std::vector<int> near;
  for (size_t k = 0; k < m.buildings.size(); ++k) {
    const Building& b = m.buildings[k];
    // The index only narrows the search; the exact distance is taken below. The reach is the
    // longer half side plus 30 m, so a footprint of half size 10 by 15 looks at edges within 45 m
    // of its centre.
    const float reach = std::max(b.footprint.halfSize.x, b.footprint.halfSize.y) + 30;
    index.edgesNear(b.footprint.center, reach, near);
    for (int e : near) {
      const float d = distanceSegmentRect(g.start(e), g.end(e), b.footprint);
      // Measured from the street's centre line, the footprint must stay outside half the corridor;
      // the 1 cm lets a building stand exactly on the corridor's edge despite rounding.
      if (d < g.profile(e).corridorHalfWidth() - 0.01f)
        f.add(b.name + " on " + g.streets()[g.edge(e).street].name);
    }
    for (size_t o = k + 1; o < m.buildings.size(); ++o) {
      if (overlaps(b.footprint, m.buildings[o].footprint)) f.add(b.name + " overlaps " + m.buildings[o].name);
    }
    const River& r = m.landmarks.river;
    for (bl::Vec2 c : b.footprint.corners()) {
      if (c.y > r.south && c.y < r.north && c.x > r.west && c.x < r.east)
        f.add(b.name + " stands in the river");
    }
    if (b.height <= 0) f.add(b.name + " has no height");
    if (b.name.find("building") == std::string::npos) f.add(b.name + " is not named as a building");
  }
  EXPECT_GT(m.buildings.size(), 300u);
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, PropsStayOffCarriagewaysAndOutOfTheWater) {
  const CityModel& m = city();
  const StreetIndex index(m.graph());
  const River& r = m.landmarks.river;
  Failures f;
  for (const Prop& p : m.props) {
    // The clearance is taken at the prop's position, so it is that point which must be 0.3 m off
    // the carriageway, whatever the prop's size.
    if (index.clearance(p.position, RoadWidth::Carriageway) < 0.3f)
      f.add(std::string(propKindName(p.kind)) + " on a road at " + where(p.position));
    const bool inWater =
        p.position.y > r.south && p.position.y < r.north && p.position.x > r.west && p.position.x < r.east;
    if (inWater) f.add(std::string(propKindName(p.kind)) + " in the river at " + where(p.position));
  }
  for (const Building& b : m.buildings) {
    // The squared half diagonal: a footprint of half size 3 by 4 gives 25, so props over 5 m from
    // the centre are skipped without taking a root. No point of the rectangle is farther out, so
    // the shortcut drops nothing that stands inside.
    const float reach = bl::sqrLength(b.footprint.halfSize);
    for (const Prop& p : m.props) {
      if (!propIsSolidScenery(p.kind) || bl::sqrLength(p.position - b.footprint.center) > reach) continue;
      if (b.footprint.contains(p.position)) f.add(std::string(propKindName(p.kind)) + " inside " + b.name);
    }
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

// Everything the bus could hit in a bay: buildings, fences, and props other than
// the ground-level ones it rolls over.
std::vector<OrientedRect> obstacles(const CityModel& m) {
  std::vector<OrientedRect> out;
  for (const Building& b : m.buildings) out.push_back(b.footprint);
  for (const Prop& p : m.props) {
    if (p.kind != PropKind::Bush) out.push_back({p.position, propHalfSize(p.kind), p.heading});
  }
  for (const Fence& fence : m.fences) {
    const bl::Vec2 d = fence.b - fence.a;
    out.push_back({(fence.a + fence.b) * 0.5f, {0.2f, bl::length(d) * 0.5f}, headingOf(d)});
  }
  return out;
}

// Adds a message to f for each rule the bay breaks, so one run can show several. Half size x is
// across the bay and y along it.
void checkBay(const CityModel& m, const std::string& what, const Bay& bay,
              const std::vector<OrientedRect>& solid, Failures& f) {
  const StreetGraph& g = m.graph();
  if (bay.area.halfSize.y * 2 < kBusLength + 4 || bay.area.halfSize.x * 2 < kBusWidth + 1)
    f.add(what + ": bay too small");
  // The lane number is used as an index from here on. A failed ASSERT returns from this function
  // alone, and the calling test goes on to its next bay.
  ASSERT_GE(bay.accessLane, 0) << what;
  const LaneSegment& lane = m.lanes.segment(bay.accessLane);
  if (lane.lane != 0) f.add(what + ": bay opens onto an inner lane");
  if (std::fabs(bl::deltaAngle(lane.heading, bay.area.heading)) > 0.5f)
    f.add(what + ": bay faces against its lane");
  // The bay lies right of its lane, its near side on the carriageway's edge.
  const bl::Vec2 u = g.direction(lane.edge), a = g.start(lane.edge);
  const float side = bl::dot(bay.area.center - a, rightOf(lane.direction));
  if (side <= 0) f.add(what + ": bay on the left of its lane");
  // The bay's near side must lie on the carriageway's edge: with a carriageway half width of 6 and
  // a bay half width of 2, its centre has to be 8 m from the centre line. The absolute value
  // covers bays on either side of the edge.
  const float fromCentre = std::fabs(bl::dot(bay.area.center - a, rightOf(u)));
  if (std::fabs(fromCentre - bay.area.halfSize.x - g.profile(lane.edge).carriageHalfWidth()) > 0.01f) {
    f.add(what + ": bay does not meet the carriageway");
  }
  // Both ends of the bay must lie between the setbacks. On a 150 m edge with setbacks of 12 m, a
  // bay with a half length of 10 needs its centre between 22 and 128 m.
  const float along = bl::dot(bay.area.center - a, u);
  if (along - bay.area.halfSize.y < m.lanes.setback(g.edge(lane.edge).a, lane.edge) ||
      along + bay.area.halfSize.y > g.length(lane.edge) - m.lanes.setback(g.edge(lane.edge).b, lane.edge)) {
    f.add(what + ": bay reaches into a junction");
  }
  const int edgeSide = bl::dot(bay.area.center - a, rightOf(u)) > 0 ? 1 : -1;
  // A single lay-by has to cover the whole bay in length and depth; two that cover it between them
  // do not count.
  const bool cut = std::any_of(m.layBys.begin(), m.layBys.end(), [&](const LayBy& l) {
    return l.edge == lane.edge && l.side == edgeSide && l.from <= along - bay.area.halfSize.y &&
           l.to >= along + bay.area.halfSize.y && l.depth >= bay.area.halfSize.x * 2;
  });
  if (!cut) f.add(what + ": no lay-by under the bay");
  for (const OrientedRect& o : solid) {
    if (overlaps(bay.area, o)) f.add(what + ": something solid in the bay at " + where(o.center));
  }
}

TEST_P(CityTest, EveryDestinationHasAClearBayAndAStop) {
  const CityModel& m = city();
  const auto solid = obstacles(m);
  const StreetIndex index(m.graph());
  Failures f;
  std::set<std::string> names;
  for (const Destination& d : m.destinations) {
    names.insert(d.name);
    checkBay(m, d.name, d.bay, solid, f);
    if (bl::length(d.stop.waitPoint - d.bay.area.center) > 8)
      f.add(d.name + ": passengers wait away from the bay");
    // The bay starts at the carriageway's edge, so a point less than one bay width off it would be
    // in the bay or on the road.
    if (index.clearance(d.stop.waitPoint, RoadWidth::Carriageway) < kBayWidth)
      f.add(d.name + ": passengers wait on the road");
    if (m.buildings[d.building].destination < 0 || m.buildings[d.building].name != "building " + d.name) {
      f.add(d.name + ": building not marked");
    }
  }
  checkBay(m, "Prison", m.landmarks.prison.bay, solid, f);
  checkBay(m, "Farm", m.landmarks.farm.bay, solid, f);
  // A set drops repeated names, so two destinations that share one do not count twice here.
  EXPECT_EQ(names.size(), static_cast<size_t>(kDestinationCount));
  for (std::string_view n : destinationNames()) EXPECT_TRUE(names.count(std::string(n))) << n;
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, EveryBayIsReachableFromEveryOther) {
  const CityModel& m = city();
  std::vector<std::pair<std::string, int>> bays;
  for (const Destination& d : m.destinations) bays.push_back({d.name, d.bay.accessLane});
  bays.push_back({"Prison", m.landmarks.prison.bay.accessLane});
  bays.push_back({"Farm", m.landmarks.farm.bay.accessLane});
  Failures f;
  // Reaching one bay from another says nothing about the way back, as lanes run one way, so the
  // search is run afresh from each bay.
  for (const auto& [from, lane] : bays) {
    const auto seen = testing::reachableLanes(m.lanes, lane);
    for (const auto& [to, target] : bays) {
      if (!seen[target]) f.add(to + " cannot be reached from " + from);
    }
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, TheGasStationHasPumpsBesideAFuelBayOpenToTheStreet) {
  const CityModel& m = city();
  const Destination* gas = findDestination(m, "Gas Station");
  ASSERT_NE(gas, nullptr);
  ASSERT_TRUE(gas->hasFuelBay);
  EXPECT_EQ(m.graph().edge(gas->edge).kind, RoadKind::Avenue);
  for (bl::Vec2 c : gas->fuelBay.area.corners())
    EXPECT_TRUE(gas->forecourt.contains(c, 0.01f)) << "fuel bay inside the forecourt";
  EXPECT_FALSE(overlaps(gas->fuelBay.area, gas->pumpIsland));
  ASSERT_EQ(gas->fuelPumps.size(), 3u);
  for (bl::Vec2 p : gas->fuelPumps) {
    // In the bay's frame x runs across and y along it. With a half width of 2, a pump at x = 4.5
    // is 2.5 m from the bay's side and passes; either side will do.
    const bl::Vec2 local = gas->fuelBay.area.toLocal(p);
    EXPECT_LT(std::fabs(local.y), gas->fuelBay.area.halfSize.y) << "pump beside the bay";
    EXPECT_LT(std::fabs(local.x) - gas->fuelBay.area.halfSize.x, 3.0f) << "pump within reach of the bay";
  }
  // The forecourt opens onto the street over the whole fuel bay's length.
  const bl::Vec2 u = m.graph().direction(gas->edge), a = m.graph().start(gas->edge);
  const float along = bl::dot(gas->fuelBay.area.center - a, u);
  // The lay-by must be at least as deep as the sidewalk, or a strip of sidewalk would remain
  // between street and forecourt.
  const bool open = std::any_of(m.layBys.begin(), m.layBys.end(), [&](const LayBy& l) {
    return l.edge == gas->edge && l.side == gas->edgeSide && l.from <= along - kBayLength * 0.5f &&
           l.to >= along + kBayLength * 0.5f && l.depth >= m.graph().profile(gas->edge).sidewalk;
  });
  EXPECT_TRUE(open);
}

// Nothing of the city lies outside the hedge round the map, the hedge is closed, and
// every pond is railed off all round.
TEST_P(CityTest, TheWorldIsClosedAndThePondsAreOutOfReach) {
  const CityModel& m = city();
  const bl::Vec2 lo = m.extentMin + bl::Vec2{kHedgeThickness, kHedgeThickness},
                 hi = m.extentMax - bl::Vec2{kHedgeThickness, kHedgeThickness};
  auto inside = [&](bl::Vec2 p) { return p.x > lo.x && p.y > lo.y && p.x < hi.x && p.y < hi.y; };
  Failures f;
  for (const StreetNode& n : m.graph().nodes()) {
    if (!inside(n.position)) f.add("a street node outside the world's edge at " + where(n.position));
  }
  for (const Prop& p : m.props) {
    if (!inside(p.position))
      f.add(std::string(propKindName(p.kind)) + " outside the world's edge at " + where(p.position));
  }
  float hedge = 0;
  for (const Fence& fence : m.fences) {
    if (fence.kind == FenceKind::Hedge) hedge += bl::length(fence.b - fence.a);
  }
  const bl::Vec2 size = m.extentMax - m.extentMin;
  // The sum takes in every hedge in the city, so one used anywhere but round the map would push it
  // over the perimeter.
  EXPECT_NEAR(hedge, 2 * (size.x + size.y), 0.1f) << "the hedge runs all the way round";
  EXPECT_GE(m.landmarks.river.west, m.extentMin.x);
  EXPECT_LE(m.landmarks.river.east, m.extentMax.x);
  for (const Park& park : m.parks) {
    if (!park.hasPond) continue;
    float railed = 0;
    for (const Fence& fence : m.fences) {
      // A railing counts for this pond when its midpoint lies within the pond's rectangle, give or
      // take 1 m.
      if (fence.kind == FenceKind::Railing && park.pond.contains((fence.a + fence.b) * 0.5f, 1.0f))
        railed += bl::length(fence.b - fence.a);
    }
    // From half sizes the perimeter is 4 (x + y): 10 by 6 gives 64 m.
    const float around = 4 * (park.pond.halfSize.x + park.pond.halfSize.y);
    if (railed < around) f.add("the pond in " + park.name + " is not railed all round");
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST(CityDestinations, UnknownNameIsAMissNotACrash) {
  const CityModel& m = testing::cityFor(testing::cityCases().front());
  EXPECT_EQ(findDestination(m, "Hotell"), nullptr);
  EXPECT_EQ(findDestination(m, ""), nullptr);
  ASSERT_NE(findDestination(m, "Grill & Steak"), nullptr);
  EXPECT_EQ(m.start.destination, "Bus Terminal");
  // The start is a point in the scene, where y is up, so its x and z are the plan's x and y.
  EXPECT_TRUE(
      findDestination(m, "Bus Terminal")->bay.area.contains({m.start.position.x, m.start.position.z}));
}

}  // namespace
}  // namespace busline
