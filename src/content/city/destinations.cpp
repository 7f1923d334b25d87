/*
 * Chooses a block side for each destination and lays out what belongs there: lot, building,
 * roadside bay, bus stop and, for two kinds, a forecourt or a fenced site. Candidate sides are
 * shuffled and the first that fits wins, with demanding kinds served first. The bay's position
 * along the street is settled before the lot, and the lot then follows it as far as the block
 * allows. Results go into a plan of lay-bys, lots, props, fences and areas to keep clear, while
 * buildings are appended to the caller's list and tied to their destinations by index at the end.
 */
#include "content/city/destinations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/city/city_random.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kBayTaper = 5.0f;       // m, kerb pulled back before and after a bay
constexpr float kJunctionClear = 6.0f;  // m, between a bay's taper and a junction's stop line
constexpr float kShelterBack = 1.5f;    // m, behind the sidewalk line
constexpr float kWaitBack = 0.8f;       // m

struct LotPlan {
  float frontage, depth;  // m
  float setback;          // m, from the block edge to the building front
  float height;           // m
  BuildingStyle style;
  float roofHeight;  // m
  bl::Color wall;
};

// Values follow the field order of LotPlan. The setback also has to hold whatever stands in front
// of the building: the gas station's 26 m is exactly the depth of its forecourt.
LotPlan lotPlanFor(DestinationKind kind) {
  using K = DestinationKind;
  using S = BuildingStyle;
  switch (kind) {
    case K::Town:
      return {50, 40, 10, 16, S::Tower, 8, bl::fromRgba8(240, 226, 196)};
    case K::RestHouse:
      return {36, 30, 8, 8, S::Pitched, 5, bl::fromRgba8(190, 220, 170)};
    case K::BusTerminal:
      return {64, 46, 8, 10, S::Hall, 3, bl::fromRgba8(200, 215, 235)};
    case K::Hotel:
      return {40, 32, 8, 31, S::Tower, 3, bl::fromRgba8(250, 200, 150)};
    case K::GasStation:
      return {56, 46, 26, 5, S::Flat, 0, bl::fromRgba8(245, 245, 240)};
    case K::GrillAndSteak:
      return {30, 28, 8, 7, S::Flat, 0, bl::fromRgba8(170, 70, 50)};
    case K::ConstructionSite:
      return {44, 40, 9, 22, S::Scaffold, 0, bl::fromRgba8(230, 200, 90)};
    case K::CoffeeShop:
      return {26, 26, 8, 7, S::Flat, 0, bl::fromRgba8(150, 110, 80)};
    case K::PostOffice:
      return {34, 30, 8, 11, S::Flat, 0, bl::fromRgba8(230, 90, 80)};
    case K::PizzaShop:
      return {26, 26, 8, 7, S::Pitched, 4, bl::fromRgba8(250, 180, 90)};
    case K::BarberShop:
      return {24, 24, 8, 7, S::Flat, 0, bl::fromRgba8(120, 170, 230)};
    case K::BookShop:
      return {26, 26, 8, 9, S::Pitched, 4, bl::fromRgba8(120, 160, 120)};
    case K::GroceryStore:
      return {36, 32, 8, 8, S::Flat, 0, bl::fromRgba8(140, 200, 110)};
  }
  return {30, 28, 8, 8, S::Flat, 0, bl::Color::white()};
}

struct Candidate {
  int block;
  int side;
};

}  // namespace

// Limits a bay's centre so that the bay, its taper and the clear stretch fit between the stop
// lines at both ends. On a street too short for that the limits cross, which std::clamp does not
// allow, so the midpoint is used: limits of 30 and 24 give 27.
float clampBayAlong(const StreetGraph& g, const LaneNetwork& lanes, int edge, float wanted) {
  const float half = kBayLength * 0.5f + kBayTaper + kJunctionClear;
  const float lo = lanes.setback(g.edge(edge).a, edge) + half;
  const float hi = g.length(edge) - lanes.setback(g.edge(edge).b, edge) - half;
  return lo > hi ? (lo + hi) * 0.5f : std::clamp(wanted, lo, hi);
}

// The side must be 1 or -1, as it multiplies the street's right-hand vector: 1 is the right side,
// used by traffic going from start to end, and -1 the left, where the heading is reversed. The
// distance along is measured from the street's start in both cases.
Bay roadsideBay(const StreetGraph& g, const LaneNetwork& lanes, int edge, int edgeSide, float along) {
  const Vec2 u = g.direction(edge), r = rightOf(u) * static_cast<float>(edgeSide);
  const RoadProfile& p = g.profile(edge);
  const Vec2 at = g.start(edge) + u * along;
  Bay bay;
  // Half a bay width beyond the carriageway edge, so the bay begins where the carriageway ends.
  bay.area.center = at + r * (p.carriageHalfWidth() + kBayWidth * 0.5f);
  bay.area.halfSize = {kBayWidth * 0.5f, kBayLength * 0.5f};
  bay.area.heading = headingOf(edgeSide > 0 ? u : -u);
  bay.accessLane = lanes.find(edge, edgeSide > 0, 0);
  bay.accessPoint = at + r * p.laneOffset(0);
  return bay;
}

// The kerb opening is longer than the bay by one taper at each end, the same taper that
// clampBayAlong reserves.
LayBy bayLayBy(int edge, int edgeSide, float along) {
  const float half = kBayLength * 0.5f + kBayTaper;
  return {edge, edgeSide, along - half, along + half, kBayWidth};
}

BusStop busStopFor(const StreetGraph& g, int edge, int edgeSide, float along) {
  const Vec2 u = g.direction(edge), r = rightOf(u) * static_cast<float>(edgeSide);
  const Vec2 travel = edgeSide > 0 ? u : -u;
  const RoadProfile& p = g.profile(edge);
  // Takes whichever reaches further, the sidewalk with its verge or the bay, so that shelter and
  // waiting point stay out of the bay even where the sidewalk is narrow.
  const float walk = p.carriageHalfWidth() + std::max(p.sidewalk + p.verge, kBayWidth);
  const Vec2 at = g.start(edge) + u * along;
  BusStop stop;
  // The shelter stands 3 m short of the bay's front end as seen by the bus, so its place along the
  // street flips with the side.
  stop.shelter = at + travel * (kBayLength * 0.5f - 3.0f) + r * (walk + kShelterBack);
  stop.heading = headingOf(-r);
  stop.waitPoint = at + r * (walk + kWaitBack);
  return stop;
}

DestinationPlan placeDestinations(const StreetLayout& layout, const LaneNetwork& lanes,
                                  const std::vector<Block>& blocks, bl::Random& random,
                                  std::vector<Building>& buildings) {
  const StreetGraph& g = layout.graph;
  const CityGrid& grid = layout.grid;
  DestinationPlan plan;

  std::vector<Candidate> candidates;
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    // The block at the grid's alley position is left out even when it is a building block.
    if (b.kind != BlockKind::Buildings || (b.i == grid.alleyI && b.j == grid.alleyJ)) continue;
    for (int side = 0; side < 4; ++side) {
      const int e = b.sideEdge[side];
      if (e < 0) continue;
      const RoadKind kind = g.edge(e).kind;
      if (kind == RoadKind::Street || kind == RoadKind::Avenue)
        candidates.push_back({static_cast<int>(k), side});
    }
  }
  shuffle(candidates, random);

  std::vector<DestinationKind> order;
  // These two go first while the choice is widest: the gas station accepts only avenues, and the
  // terminal has the longest frontage.
  order.push_back(DestinationKind::GasStation);
  order.push_back(DestinationKind::BusTerminal);
  for (int k = 0; k < kDestinationCount; ++k) {
    const auto kind = static_cast<DestinationKind>(k);
    if (kind != DestinationKind::GasStation && kind != DestinationKind::BusTerminal) order.push_back(kind);
  }

  std::vector<int> usedBlocks;
  // Distance in grid steps to the nearest used block, with a diagonal step counting as one: (2,3)
  // to (4,4) gives 2. With nothing used yet it is a huge number, so the first pick is free.
  auto spacing = [&](int block) {
    int best = 1 << 20;
    for (int u : usedBlocks) {
      best = std::min(
          best, std::max(std::abs(blocks[u].i - blocks[block].i), std::abs(blocks[u].j - blocks[block].j)));
    }
    return best;
  };
  std::vector<Destination> placed(kDestinationCount);
  for (DestinationKind kind : order) {
    const LotPlan lotPlan = lotPlanFor(kind);
    const Candidate* chosen = nullptr;
    // The first pass wants a block between destinations, the second accepts neighbours. A used
    // block has spacing 0 and fails both, so no block gets two destinations.
    for (int minSpacing : {2, 1}) {
      for (const Candidate& c : candidates) {
        const Block& b = blocks[c.block];
        if (spacing(c.block) < minSpacing) continue;
        if (kind == DestinationKind::GasStation && g.edge(b.sideEdge[c.side]).kind != RoadKind::Avenue)
          continue;
        const bool alongX = c.side == kSouthSide || c.side == kNorthSide;
        const float sideLength = alongX ? b.size().x : b.size().y;
        const float across = alongX ? b.size().y : b.size().x;
        // The lot needs 8 m to spare along the street and 6 m in depth, so the terminal's 64 by 46
        // m lot asks for a block of 72 by 52 m.
        if (sideLength < lotPlan.frontage + 8 || across < lotPlan.depth + 6) continue;
        chosen = &c;
        break;
      }
      if (chosen) break;
    }
    if (!chosen) continue;  // the city always has room; a tiny grid simply goes without
    const Block& b = blocks[chosen->block];
    usedBlocks.push_back(chosen->block);

    Destination d;
    d.kind = kind;
    d.name = std::string(destinationName(kind));
    d.block = chosen->block;
    d.edge = b.sideEdge[chosen->side];
    const Vec2 n = sideNormal(chosen->side);
    const Vec2 mid = (b.min + b.max) * 0.5f;
    const bool alongX = chosen->side == kSouthSide || chosen->side == kNorthSide;
    const Vec2 halfBlock = b.size() * 0.5f;
    const Vec2 front = mid + Vec2{n.x * halfBlock.x, n.y * halfBlock.y};
    const Vec2 u = g.direction(d.edge);
    float along = bl::dot(front - g.start(d.edge), u);
    along = clampBayAlong(g, lanes, d.edge, along);
    // The sign tells on which side of the street the block lies, seen from the street's start to
    // its end.
    d.edgeSide = bl::dot(front - g.start(d.edge), rightOf(u)) > 0 ? 1 : -1;
    const Vec2 lotFrontMid = g.start(d.edge) + u * along;
    Vec2 lotCenterOnFront = alongX ? Vec2{lotFrontMid.x, front.y} : Vec2{front.x, lotFrontMid.y};
    // Keep the lot inside the block even when the bay had to move along the street.
    const float slack = ((alongX ? b.size().x : b.size().y) - lotPlan.frontage) * 0.5f;
    // The size check above leaves a slack of at least 4 m, so the limits are in order. When they
    // bite, the lot is no longer centred on its bay.
    if (alongX) {
      lotCenterOnFront.x = std::clamp(lotCenterOnFront.x, mid.x - slack, mid.x + slack);
    } else {
      lotCenterOnFront.y = std::clamp(lotCenterOnFront.y, mid.y - slack, mid.y + slack);
    }
    d.lot.heading = sideHeading(chosen->side);
    d.lot.halfSize = {lotPlan.frontage * 0.5f, lotPlan.depth * 0.5f};
    // The lot reaches back from the block edge. In its own coordinates the street side is at plus
    // half the depth, which the placements below rely on.
    d.lot.center = lotCenterOnFront - n * (lotPlan.depth * 0.5f);

    d.bay = roadsideBay(g, lanes, d.edge, d.edgeSide, along);
    d.stop = busStopFor(g, d.edge, d.edgeSide, along);
    plan.layBys.push_back(bayLayBy(d.edge, d.edgeSide, along));
    plan.keepClear.push_back(d.bay.area.grown(1.0f));
    plan.keepClear.push_back({d.stop.shelter, {2.5f, 2.5f}, d.stop.heading});
    plan.lots.push_back({d.stop.shelter, {2.5f, 2.5f}, d.stop.heading});
    plan.props.push_back({PropKind::BusShelter, d.stop.shelter, d.stop.heading, 1});

    Building building;
    building.name = "building " + d.name;
    // What remains behind the setback, less 1 m at the back: the hotel's 32 m lot gives a building
    // 23 m deep.
    const float depth = lotPlan.depth - lotPlan.setback - 1.0f;
    // The construction site keeps one back corner free for its crane.
    const float craneRoom = kind == DestinationKind::ConstructionSite ? 12.0f : 0.0f;  // m
    building.footprint = {
        d.lot.point({-craneRoom * 0.5f, lotPlan.depth * 0.5f - lotPlan.setback - depth * 0.5f}),
        {lotPlan.frontage * 0.5f - 2.0f - craneRoom * 0.5f, depth * 0.5f},
        d.lot.heading};
    building.height = lotPlan.height;
    building.roofHeight = lotPlan.roofHeight;
    building.style = lotPlan.style;
    paintBuilding(building, random);
    // Set after painting, so that the destination's own colour stands whatever paintBuilding
    // chose.
    building.wall = lotPlan.wall;
    building.block = d.block;

    if (kind == DestinationKind::GasStation) {
      const float top = lotPlan.depth * 0.5f;
      const float bayHeading = d.bay.area.heading;
      d.hasFuelBay = true;
      d.forecourt = {d.lot.point({0, top - 13}), {lotPlan.frontage * 0.5f, 13}, d.lot.heading};
      // Copied from the roadside bay to keep its access lane and access point; only the area moves
      // onto the forecourt.
      d.fuelBay = d.bay;
      d.fuelBay.area = {d.lot.point({0, top - 9.5f}), {kBayWidth * 0.5f, kBayLength * 0.5f}, bayHeading};
      d.pumpIsland = {d.lot.point({0, top - 13.5f}), {1.1f, 10.0f}, bayHeading};
      d.canopy = {d.lot.point({0, top - 11.5f}), {6.0f, 13.0f}, bayHeading};
      for (float k : {-6.0f, 0.0f, 6.0f}) {
        const Vec2 p = d.pumpIsland.point({0, k});
        d.fuelPumps.push_back(p);
        plan.props.push_back({PropKind::FuelPump, p, bayHeading + 90, 1});
      }
      // A second opening spans the frontage less 3 m at each end, 50 m for the 56 m lot, and is as
      // deep as the sidewalk, so that buses can cross it to the pumps.
      const float halfOpen = lotPlan.frontage * 0.5f - 3.0f;
      const float sidewalk = g.profile(d.edge).sidewalk;
      plan.layBys.push_back({d.edge, d.edgeSide, along - halfOpen, along + halfOpen, sidewalk});
      plan.keepClear.push_back(d.forecourt);
    }
    if (kind == DestinationKind::ConstructionSite) {
      const auto c = d.lot.grown(-0.5f).corners();  // back-left, back-right, front-right, front-left
      // The gate posts lie on the same line as the front corners, half a metre inside the lot,
      // which leaves a 12 m gap between the two front fences.
      const Vec2 gateL = d.lot.point({-6, lotPlan.depth * 0.5f - 0.5f}),
                 gateR = d.lot.point({6, lotPlan.depth * 0.5f - 0.5f});
      plan.fences.push_back({c[0], c[1], 2.2f, FenceKind::Fence});
      plan.fences.push_back({c[1], c[2], 2.2f, FenceKind::Fence});
      plan.fences.push_back({c[3], c[0], 2.2f, FenceKind::Fence});
      plan.fences.push_back({c[2], gateR, 2.2f, FenceKind::Fence});
      plan.fences.push_back({gateL, c[3], 2.2f, FenceKind::Fence});
      plan.props.push_back({PropKind::Crane,
                            d.lot.point({lotPlan.frontage * 0.5f - 6, -lotPlan.depth * 0.5f + 6}),
                            d.lot.heading, 1});
    }
    // Taken before the append, so it is the index the building is about to get.
    d.building = static_cast<int>(buildings.size());
    buildings.push_back(building);
    plan.lots.push_back(d.lot);
    placed[static_cast<int>(kind)] = d;
  }
  // Destinations come out in the order of the enum, not of placement. One that found no room has a
  // negative building index and is skipped, which moves later ones up, so a position in this list
  // need not equal the kind's value.
  for (Destination& d : placed) {
    if (d.building < 0) continue;
    buildings[d.building].destination = static_cast<int>(plan.destinations.size());
    plan.destinations.push_back(d);
  }
  return plan;
}

}  // namespace busline
