/*
 * Builds the fixed set pieces of the town: river and bridges, prison, country road checkpoint,
 * gangster alley and farm. Each builder reads the street layout, records what the game needs to
 * find again in Landmarks, and appends the buildings, props, fences, lay-bys and keep-clear areas
 * to the shared output. Prison and farm place their bays with the same helpers as the
 * destinations. One random generator runs through the builders, so their order decides what each
 * of them draws.
 */
#include "content/city/landmarks.h"

#include <algorithm>
#include <cmath>

#include "content/city/destinations.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kRiverBeyondRing = 300;  // m
constexpr float kWallHeight = 6;         // m
constexpr float kFenceHeight = 1.3f;     // m

void buildRiver(const StreetLayout& layout, Landmarks& lm, LandmarkOutput& out) {
  const CityGrid& grid = layout.grid;
  const StreetGraph& g = layout.graph;
  lm.river.south = grid.riverSouth;
  lm.river.north = grid.riverNorth;
  lm.river.west = -grid.ringHalf - kRiverBeyondRing;
  lm.river.east = grid.ringHalf + kRiverBeyondRing;
  for (size_t e = 0; e < g.edges().size(); ++e) {
    const StreetEdge& edge = g.edges()[e];
    if (!edge.bridge) continue;
    const int id = static_cast<int>(e);
    BridgeDeck d;
    d.edge = id;
    d.bomb = edge.bombBridge;
    d.name = d.bomb ? "Bomb Bridge" : "Bridge " + g.streets()[edge.street].name;
    const Vec2 u = g.direction(id);
    const Vec2 a = g.start(id);
    // Bridges run north-south across the river: find the deck's ends along the edge.
    const float t0 = (grid.riverSouth - kBridgeBankOverlap - a.y) / u.y;
    const float t1 = (grid.riverNorth + kBridgeBankOverlap - a.y) / u.y;
    const float lo = std::min(t0, t1), hi = std::max(t0, t1);
    d.deck.center = a + u * ((lo + hi) * 0.5f);
    d.deck.halfSize = {g.profile(id).corridorHalfWidth(), (hi - lo) * 0.5f};
    d.deck.heading = headingOf(u);
    const float span = grid.riverNorth - grid.riverSouth;
    // A sixth of the river's width either side of the middle puts the piers at one third and two
    // thirds of the crossing: 20 and 40 m across a 60 m river.
    for (float f : {-1.0f / 6.0f, 1.0f / 6.0f}) d.piers.push_back(d.deck.center + u * (f * span));
    if (d.bomb) {
      const float pieceLength = (hi - lo) / static_cast<float>(kBombBridgePieces);
      for (int k = 0; k < kBombBridgePieces; ++k) {
        // Equal pieces laid end to end from the lower end of the deck, each placed by its middle.
        // If a 70 m deck were cut in seven, the middles would lie 5, 15, 25 m and so on from that
        // end.
        const float mid = lo + pieceLength * (static_cast<float>(k) + 0.5f);
        d.pieces.push_back({a + u * mid, {d.deck.halfSize.x, pieceLength * 0.5f}, d.deck.heading});
      }
    }
    out.keepClear.push_back(d.deck.grown(2.0f));
    lm.bridges.push_back(d);
  }
}

void buildPrison(const StreetLayout& layout, const LaneNetwork& lanes, const std::vector<Block>& blocks,
                 bl::Random& random, Landmarks& lm, LandmarkOutput& out) {
  const StreetGraph& g = layout.graph;
  for (size_t k = 0; k < blocks.size(); ++k) {
    // If several blocks are prisons the last one wins. With none, the index stays negative and
    // nothing is built.
    if (blocks[k].kind == BlockKind::Prison) lm.prison.block = static_cast<int>(k);
  }
  if (lm.prison.block < 0) return;
  const Block& b = blocks[lm.prison.block];
  Prison& p = lm.prison;
  p.compound = b.rect().grown(-1.0f);
  p.edge = b.sideEdge[kSouthSide];
  // Centre plus or minus half size gives the corners only because the compound is not rotated; the
  // walls, yard and cells below all rely on that.
  const Vec2 mn = p.compound.center - p.compound.halfSize, mx = p.compound.center + p.compound.halfSize;
  const float gateX = p.compound.center.x;
  p.gate = {gateX, mn.y};
  p.gateHeading = 180;
  const float gh = p.gateWidth * 0.5f;
  // The south wall comes in two parts that leave a gap of gateWidth around the gate; the other
  // three sides are closed. The walls run counter-clockwise from the south-west corner.
  out.fences.push_back({{mn.x, mn.y}, {gateX - gh, mn.y}, kWallHeight, FenceKind::Wall});
  out.fences.push_back({{gateX + gh, mn.y}, {mx.x, mn.y}, kWallHeight, FenceKind::Wall});
  out.fences.push_back({{mx.x, mn.y}, {mx.x, mx.y}, kWallHeight, FenceKind::Wall});
  out.fences.push_back({{mx.x, mx.y}, {mn.x, mx.y}, kWallHeight, FenceKind::Wall});
  out.fences.push_back({{mn.x, mx.y}, {mn.x, mn.y}, kWallHeight, FenceKind::Wall});
  for (Vec2 c : p.compound.grown(-2.5f).corners()) {
    p.towers.push_back(c);
    out.props.push_back({PropKind::Watchtower, c, 0, 1});
  }
  const float w = mx.x - mn.x, h = mx.y - mn.y;
  p.yard = OrientedRect::axisAligned({mn.x + 6, mn.y + 6}, {mx.x - 6, mn.y + h * 0.45f});
  const char* const names[] = {"building Prison Cells A", "building Prison Cells B"};
  for (int k = 0; k < 2; ++k) {
    Building cell;
    cell.name = names[k];
    // The two cell blocks share the width left after 8 m at each side, and each is trimmed by 2 m
    // at both ends. In a compound 76 m wide they cover 10 to 36 m and 40 to 66 m from the west
    // wall. They start at 55% of the depth, behind the yard, which ends at 45%.
    const float x0 = mn.x + 8 + static_cast<float>(k) * (w - 16) * 0.5f;
    cell.footprint =
        OrientedRect::axisAligned({x0 + 2, mn.y + h * 0.55f}, {x0 + (w - 16) * 0.5f - 2, mx.y - 8});
    cell.height = 10;
    cell.style = BuildingStyle::Flat;
    paintBuilding(cell, random);
    // Set after paintBuilding, so this colour stands whatever the painting chose.
    cell.wall = bl::fromRgba8(190, 185, 175);
    cell.block = p.block;
    out.buildings.push_back(cell);
  }
  Building guard;
  guard.name = "building Prison Guard House";
  guard.footprint = OrientedRect::axisAligned({gateX + gh + 3, mn.y + 3}, {gateX + gh + 11, mn.y + 9});
  guard.height = 4;
  paintBuilding(guard, random);
  guard.wall = bl::fromRgba8(170, 170, 160);
  guard.block = p.block;
  out.buildings.push_back(guard);

  const Vec2 u = g.direction(p.edge);
  // The gate's distance along the street is the wanted place for the bay, but clamping may shift
  // it, so the bay need not lie exactly in front of the gate.
  const float along = clampBayAlong(g, lanes, p.edge, bl::dot(p.gate - g.start(p.edge), u));
  // The sign of the offset to the right tells the side: for an edge running east, a prison to the
  // north gives -1. The bay and its lay-by must get the same side and distance.
  const int side = bl::dot(p.gate - g.start(p.edge), rightOf(u)) > 0 ? 1 : -1;
  p.bay = roadsideBay(g, lanes, p.edge, side, along);
  out.layBys.push_back(bayLayBy(p.edge, side, along));
  out.keepClear.push_back(p.bay.area.grown(1.0f));
  out.keepClear.push_back({p.gate, {gh + 2, 4}, 0});
}

void buildCheckpoint(const StreetLayout& layout, Landmarks& lm, LandmarkOutput& out) {
  const StreetGraph& g = layout.graph;
  Checkpoint& c = lm.checkpoint;
  // The country road must have at least one edge; its first one carries the checkpoint.
  c.edge = g.streets()[layout.grid.countryRoad].edges.front();
  const Vec2 u = g.direction(c.edge), r = rightOf(u);
  const float along = g.length(c.edge) * 0.55f;
  c.center = g.start(c.edge) + u * along;
  c.heading = headingOf(u);
  const RoadProfile& p = g.profile(c.edge);
  const float booth = p.corridorHalfWidth() + 1.5f;
  // Each line lies 8 m before the centre as its own traffic sees it: the outgoing one in the right
  // lane, the incoming one in the lane across the road.
  c.stopLineOut = c.center - u * 8.0f + r * p.laneOffset(0);
  c.stopLineIn = c.center + u * 8.0f - r * p.laneOffset(0);
  for (float s : {1.0f, -1.0f}) {
    // Turning by 270 on the right side and by 90 on the left makes both booths face the road.
    out.props.push_back(
        {PropKind::GuardBooth, c.center + r * (s * booth), c.heading + (s > 0 ? 270.0f : 90.0f), 1});
    // The factor s also flips the offset along the road, so each barrier stands 3 m before the
    // centre for the traffic on its side.
    out.props.push_back({PropKind::Barrier,
                         c.center + r * (s * (p.carriageHalfWidth() + 0.6f)) - u * (s * 3.0f), c.heading, 1});
    for (float k : {-14.0f, -8.0f, 8.0f, 14.0f}) {
      out.props.push_back(
          {PropKind::Sandbags, c.center + u * k + r * (s * (p.corridorHalfWidth() + 0.8f)), c.heading, 1});
    }
    c.soldierSpots.push_back(c.center + r * (s * (p.carriageHalfWidth() + 1.2f)) + u * 4.0f);
    c.soldierSpots.push_back(c.center + r * (s * (p.carriageHalfWidth() + 1.2f)) - u * 4.0f);
  }
  out.props.push_back({PropKind::Flagpole, c.center + r * (booth + 4.0f), 0, 1});
  // Reaches 6 m beyond the corridor, enough to take in the flagpole at 5.5 m, and 20 m each way
  // along the road, past the outer sandbags at 14 m.
  out.keepClear.push_back({c.center, {p.corridorHalfWidth() + 6, 20}, c.heading});
}

void buildAlley(const StreetLayout& layout, bl::Random& random, Landmarks& lm, LandmarkOutput& out) {
  const StreetGraph& g = layout.graph;
  GangsterAlley& a = lm.alley;
  a.edge = layout.grid.alleyEdge;
  const Vec2 u = g.direction(a.edge), r = rightOf(u), start = g.start(a.edge);
  const float length = g.length(a.edge);
  const float lateral = g.profile(a.edge).carriageHalfWidth() + 0.8f;
  const PropKind junk[] = {PropKind::Dumpster, PropKind::Crate, PropKind::Barrel, PropKind::Crate,
                           PropKind::Barrel};
  constexpr float kGangsterSpotsAlong[] = {0.3f, 0.45f, 0.6f, 0.75f};  // of the alley's length
  constexpr float kJunkClear = 12;  // m along the alley kept free of junk beyond the gangsters
  // Uses the first and last entries of kGangsterSpotsAlong, so the list must stay in ascending
  // order and index 3 must stay its last. In a 200 m alley the stretch from 48 to 162 m is kept
  // free; in a 100 m alley it runs from 18 to 87 m, which leaves no junk at all.
  auto nearGangster = [&](float t) {
    return t > length * kGangsterSpotsAlong[0] - kJunkClear &&
           t < length * kGangsterSpotsAlong[3] + kJunkClear;
  };
  for (float t = 22; t < length - 22; t += random.range(9.0f, 16.0f)) {
    const float s = random.value() < 0.5f ? 1.0f : -1.0f;
    // Crates and barrels are listed twice, so each is twice as likely as a dumpster. Side and kind
    // are drawn before the gangster check, so a skipped spot uses up the same draws as a filled
    // one.
    const PropKind kind = junk[random.range(0, static_cast<int>(std::size(junk)))];
    // A driver running the gangsters over must not be stopped by a dumpster beside them.
    if (nearGangster(t)) continue;
    out.props.push_back(
        {kind, start + u * t + r * (s * lateral), headingOf(u) + (s > 0 ? 90.0f : 270.0f), 1});
  }
  for (float f : kGangsterSpotsAlong) {
    // The first two spots are on the right of the alley, the last two on the left.
    const float s = f < 0.5f ? 1.0f : -1.0f;
    a.gangsterSpots.push_back(start + u * (length * f) + r * (s * (lateral + 0.2f)));
  }
}

void buildFarm(const StreetLayout& layout, const LaneNetwork& lanes, bl::Random& random, Landmarks& lm,
               LandmarkOutput& out) {
  const StreetGraph& g = layout.graph;
  const CityGrid& grid = layout.grid;
  Farm& f = lm.farm;
  f.yard = OrientedRect::axisAligned(grid.farmYardMin, grid.farmYardMax);
  f.pasture = OrientedRect::axisAligned(grid.pastureMin, grid.pastureMax);
  const Vec2 ymn = grid.farmYardMin, ymx = grid.farmYardMax;
  Building house;
  house.name = "building Farmhouse";
  house.footprint = {{ymn.x + 14, ymx.y - 12}, {9, 7}, 0};
  house.height = 6;
  house.roofHeight = 4;
  house.style = BuildingStyle::Pitched;
  paintBuilding(house, random);
  house.wall = bl::fromRgba8(250, 240, 215);
  out.buildings.push_back(house);
  Building barn;
  barn.name = "building Barn";
  // The heading of 90 swaps the half sizes: the barn reaches 14 m east and west of its centre and
  // 10 m north and south, which leaves 4 m to the yard's east and south edges.
  barn.footprint = {{ymx.x - 18, ymn.y + 14}, {10, 14}, 90};
  barn.height = 7;
  barn.roofHeight = 5;
  barn.style = BuildingStyle::Pitched;
  paintBuilding(barn, random);
  barn.wall = bl::fromRgba8(190, 50, 40);
  out.buildings.push_back(barn);
  out.props.push_back({PropKind::Silo, {ymx.x - 6, ymx.y - 8}, 0, 1});
  for (int k = 0; k < 5; ++k) {
    out.props.push_back({PropKind::HayBale, {ymn.x + 8 + 3.0f * static_cast<float>(k), ymn.y + 6}, 0, 1});
  }

  const Vec2 pmn = grid.pastureMin, pmx = grid.pastureMax;
  f.pastureGate = {(pmn.x + pmx.x) * 0.5f, pmx.y};
  const float gate = 4;  // m, half the gap
  // The north side is split around the gate: for a pasture from x 0 to 100 the fences run from 0
  // to 46 and from 54 to 100.
  out.fences.push_back({{pmn.x, pmx.y}, {f.pastureGate.x - gate, pmx.y}, kFenceHeight, FenceKind::Fence});
  out.fences.push_back({{f.pastureGate.x + gate, pmx.y}, {pmx.x, pmx.y}, kFenceHeight, FenceKind::Fence});
  out.fences.push_back({{pmx.x, pmx.y}, {pmx.x, pmn.y}, kFenceHeight, FenceKind::Fence});
  out.fences.push_back({{pmx.x, pmn.y}, {pmn.x, pmn.y}, kFenceHeight, FenceKind::Fence});
  out.fences.push_back({{pmn.x, pmn.y}, {pmn.x, pmx.y}, kFenceHeight, FenceKind::Fence});
  for (int k = 0; k < 12; ++k) {
    Animal a;
    a.kind = k < 6 ? AnimalKind::Cow : AnimalKind::Sheep;
    // Keeps animals 8 m inside the fence, so the pasture must be more than 16 m across each way.
    // Nothing keeps them apart from each other. The braces fix the order of the draws, x before y.
    a.position = {random.range(pmn.x + 8, pmx.x - 8), random.range(pmn.y + 8, pmx.y - 8)};
    a.heading = random.range(0.0f, 360.0f);
    f.animals.push_back(a);
  }

  const Street& loop = g.streets()[grid.farmLoop];
  const int edge = loop.edges.front();
  const float along = clampBayAlong(g, lanes, edge, g.length(edge) * 0.5f);
  // Puts the bay on the yard's side of the loop road, whichever way that edge runs.
  const int side = bl::dot(f.yard.center - g.start(edge), rightOf(g.direction(edge))) > 0 ? 1 : -1;
  f.bay = roadsideBay(g, lanes, edge, side, along);
  out.layBys.push_back(bayLayBy(edge, side, along));
  out.keepClear.push_back(f.bay.area.grown(1.0f));
  out.keepClear.push_back(f.yard);
  out.keepClear.push_back(f.pasture.grown(2.0f));
}

}  // namespace

Landmarks buildLandmarks(const StreetLayout& layout, const LaneNetwork& lanes,
                         const std::vector<Block>& blocks, bl::Random& random, LandmarkOutput out) {
  Landmarks lm;
  // River and checkpoint take no random numbers; prison, alley and farm do, in this order. An
  // extra draw in one of them changes what the later ones get.
  buildRiver(layout, lm, out);
  buildPrison(layout, lanes, blocks, random, lm, out);
  buildCheckpoint(layout, lm, out);
  buildAlley(layout, random, lm, out);
  buildFarm(layout, lanes, random, lm, out);
  return lm;
}

}  // namespace busline
