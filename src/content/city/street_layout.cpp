/*
 * Builds the plan in stages: the grid lines and river, then the town's nodes, then the streets
 * that chain them, and last the road out to the farm. Streets that cross are given the same node
 * index, which is what makes them meet at a junction. CityGrid is filled along the way and read
 * back by later stages. The random draws come in a fixed order (xs, zs, river, east-west names,
 * north-south names), so adding or moving one changes what the later ones get from the same seed.
 */
#include "content/city/street_layout.h"

#include <algorithm>
#include <string>

#include "content/city/city_random.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kRingChamfer = 120;      // m
constexpr float kLineJitter = 0.07f;     // share of the grid spacing a plain street may move by
constexpr float kRiverHalfWidth = 22;    // m
constexpr float kRiverJitter = 5;        // m
constexpr float kRingBridgeMargin = 20;  // m, from the water's edge to the ring road's bridge ends

const char* const kEastWestNames[] = {"Oak",    "Elm",   "Maple",  "Cedar",  "Birch", "Willow", "Ash",
                                      "Pine",   "Hazel", "Linden", "Poplar", "Rowan", "Alder",  "Juniper",
                                      "Laurel", "Holly", "Beech",  "Spruce", "Larch", "Myrtle"};
const char* const kNorthSouthNames[] = {
    "Mill",   "Church", "Market", "Station", "Harbour", "Baker",   "Castle", "King",   "Queen",   "Garden",
    "School", "Bell",   "Canal",  "Hill",    "Meadow",  "Orchard", "Tower",  "Chapel", "Foundry", "Lantern"};

// Returns at least `wanted` names, indexed by grid line. The list is padded after the shuffle, so
// made-up names land on the highest lines: 20 names with 22 wanted add "Number 21 Street" and
// "Number 22 Street".
std::vector<std::string> shuffledNames(const char* const* names, size_t count, size_t wanted,
                                       bl::Random& random) {
  std::vector<std::string> out(names, names + count);
  shuffle(out, random);
  for (size_t k = out.size(); k < wanted; ++k) out.push_back("Number " + std::to_string(k + 1));
  for (std::string& n : out) n += " Street";
  return out;
}

struct RingPoint {
  float along;  // position along the ring, to sort the nodes of one side
  int node;
};

}  // namespace

StreetLayout buildStreetLayout(const CityParams& params, bl::Random& random) {
  StreetLayout out;
  StreetGraph& g = out.graph;
  CityGrid& grid = out.grid;

  const int n = gridLineCount(params);
  // The features below sit at fixed offsets from c, so n must be at least 8. At 8, c is 4, c + 3
  // is the last line, and the river line is 1, which leaves two nodes, and so one edge, south of
  // the water.
  const int c = n / 2;
  grid.center = c;
  grid.gridHalf = gridHalfExtent(params);
  grid.ringHalf = ringHalfExtent(params);
  grid.ringChamfer = kRingChamfer;
  const float pitch = 2 * grid.gridHalf / static_cast<float>(n - 1);
  const float R = grid.ringHalf;

  grid.avenueX.assign(n, false);
  grid.avenueZ.assign(n, false);
  grid.avenueX[c] = grid.avenueX[c - 3] = true;
  grid.avenueZ[c] = grid.avenueZ[c + 3] = true;
  grid.riverLine = c - 3;
  grid.bridgeLines = {c - 3, c, c + 3};
  grid.bombBridgeLine = c + 3;
  grid.alleyI = c + 2;
  grid.alleyJ = c + 1;
  grid.prisonI = 0;
  grid.prisonJ = n - 2;
  grid.cobbledLine = c - 1;
  grid.cobbledFrom = c - 2;
  grid.cobbledTo = c;

  auto placeLines = [&](std::vector<float>& lines, const std::vector<bool>& avenue) {
    lines.resize(n);
    for (int i = 0; i < n; ++i) {
      lines[i] = -grid.gridHalf + pitch * static_cast<float>(i);
      // Outer lines and avenues keep their even places and draw no random number. With a 100 m
      // pitch a plain line moves by up to 7 m, so neighbours stay about 86 m apart or more and the
      // lines keep their order.
      if (i > 0 && i < n - 1 && !avenue[i]) lines[i] += random.range(-kLineJitter, kLineJitter) * pitch;
    }
  };
  placeLines(grid.xs, grid.avenueX);
  placeLines(grid.zs, grid.avenueZ);

  // The river is centred between its two grid lines after their jitter, so it follows them, and is
  // 44 m wide.
  const float riverMid = (grid.zs[c - 3] + grid.zs[c - 2]) * 0.5f + random.range(-kRiverJitter, kRiverJitter);
  grid.riverSouth = riverMid - kRiverHalfWidth;
  grid.riverNorth = riverMid + kRiverHalfWidth;

  grid.node.assign(n, std::vector<int>(n, -1));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) grid.node[i][j] = g.addNode({grid.xs[i], grid.zs[j]});
  }
  // The alley's ends lie halfway along the streets south and north of its block. They are put into
  // those streets' node lists further down; without that the alley would touch them without a
  // junction.
  grid.alleyX = (grid.xs[grid.alleyI] + grid.xs[grid.alleyI + 1]) * 0.5f;
  const int alleySouth = g.addNode({grid.alleyX, grid.zs[grid.alleyJ]});
  const int alleyNorth = g.addNode({grid.alleyX, grid.zs[grid.alleyJ + 1]});

  // Ring road nodes, gathered per side and then sorted along the ring (clockwise seen from above).
  std::vector<RingPoint> north, east, south, west;
  // -1 means the grid line has no link to the ring, and its street then ends at the outermost grid
  // node.
  std::vector<int> ringNorthAt(n, -1), ringSouthAt(n, -1), ringEastAt(n, -1), ringWestAt(n, -1);
  const int northSouthLinks[] = {c - 3, c, c + 3};
  for (int i : northSouthLinks) {
    ringNorthAt[i] = g.addNode({grid.xs[i], R});
    ringSouthAt[i] = g.addNode({grid.xs[i], -R});
    north.push_back({grid.xs[i], ringNorthAt[i]});
    south.push_back({-grid.xs[i], ringSouthAt[i]});
  }
  std::vector<int> eastWestLinks = {c, c + 3};
  if (c - 4 >= 1) eastWestLinks.push_back(c - 4);
  for (int j : eastWestLinks) {
    ringEastAt[j] = g.addNode({R, grid.zs[j]});
    ringWestAt[j] = g.addNode({-R, grid.zs[j]});
    // `along` must grow clockwise on each side: x on the north, -z on the east, -x on the south, z
    // on the west. A wrong sign would make the ring double back on itself.
    east.push_back({-grid.zs[j], ringEastAt[j]});
    west.push_back({grid.zs[j], ringWestAt[j]});
  }
  // Each bridge end is 22 + 20 = 42 m from the river's middle, so a ring bridge is 84 m long.
  const float bridgeSouth = grid.riverSouth - kRingBridgeMargin,
              bridgeNorth = grid.riverNorth + kRingBridgeMargin;
  const int eastBridgeN = g.addNode({R, bridgeNorth}), eastBridgeS = g.addNode({R, bridgeSouth});
  const int westBridgeS = g.addNode({-R, bridgeSouth}), westBridgeN = g.addNode({-R, bridgeNorth});
  east.push_back({-bridgeNorth, eastBridgeN});
  east.push_back({-bridgeSouth, eastBridgeS});
  west.push_back({bridgeSouth, westBridgeS});
  west.push_back({bridgeNorth, westBridgeN});
  // Each corner is two nodes, one closing a side and one opening the next, and the edge between
  // them is the cut. With R = 1000, k is 880 and the north-east cut runs from (880, 1000) to
  // (1000, 880).
  const float k = R - kRingChamfer;
  north.push_back({-k, g.addNode({-k, R})});
  north.push_back({k, g.addNode({k, R})});
  east.push_back({-k, g.addNode({R, k})});
  east.push_back({k, g.addNode({R, -k})});
  south.push_back({-k, g.addNode({k, -R})});
  south.push_back({k, g.addNode({-k, -R})});
  west.push_back({-k, g.addNode({-R, -k})});
  west.push_back({k, g.addNode({-R, k})});
  std::vector<int> ring;
  for (auto* side : {&north, &east, &south, &west}) {
    std::sort(side->begin(), side->end(),
              [](const RingPoint& a, const RingPoint& b) { return a.along < b.along; });
    for (const RingPoint& p : *side) ring.push_back(p.node);
  }

  const auto ewNames = shuffledNames(kEastWestNames, std::size(kEastWestNames), n, random);
  const auto nsNames = shuffledNames(kNorthSouthNames, std::size(kNorthSouthNames), n, random);
  auto lineName = [&](bool northSouth, int line) -> std::string {
    if (northSouth && line == c) return "Central Avenue";
    if (northSouth && line == c - 3) return "Park Avenue";
    if (!northSouth && line == c) return "Grand Avenue";
    if (!northSouth && line == c + 3) return "Liberty Avenue";
    return northSouth ? nsNames[line] : ewNames[line];
  };

  for (int j = 0; j < n; ++j) {
    std::vector<int> nodes;
    if (ringWestAt[j] >= 0) nodes.push_back(ringWestAt[j]);
    for (int i = 0; i < n; ++i) {
      nodes.push_back(grid.node[i][j]);
      // The alley's node goes in right after the grid node to its west, which keeps the list in
      // west to east order and splits the block's side into two edges.
      if (i == grid.alleyI && j == grid.alleyJ) nodes.push_back(alleySouth);
      if (i == grid.alleyI && j == grid.alleyJ + 1) nodes.push_back(alleyNorth);
    }
    if (ringEastAt[j] >= 0) nodes.push_back(ringEastAt[j]);
    const int s =
        g.addStreet(lineName(false, j), grid.avenueZ[j] ? RoadKind::Avenue : RoadKind::Street, nodes);
    if (j == grid.cobbledLine) {
      for (int e : g.streets()[s].edges) {
        // The middle of an edge tells which block it lies in, so just the edges between the two
        // cobbled limits match, without comparing end points that sit exactly on them.
        const float mid = (g.start(e).x + g.end(e).x) * 0.5f;
        if (mid > grid.xs[grid.cobbledFrom] && mid < grid.xs[grid.cobbledTo]) g.edge(e).cobbled = true;
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    const bool bridged =
        std::find(grid.bridgeLines.begin(), grid.bridgeLines.end(), i) != grid.bridgeLines.end();
    const RoadKind kind = grid.avenueX[i] ? RoadKind::Avenue : RoadKind::Street;
    std::vector<int> nodes;
    if (ringSouthAt[i] >= 0) nodes.push_back(ringSouthAt[i]);
    for (int j = 0; j < n; ++j) {
      nodes.push_back(grid.node[i][j]);
      // A street without a bridge ends on the south bank and starts afresh on the north one. Both
      // parts become separate streets of the same name, and no edge is laid across the water.
      if (j == grid.riverLine && !bridged) {
        g.addStreet(lineName(true, i), kind, nodes);
        nodes.clear();
      }
    }
    if (ringNorthAt[i] >= 0) nodes.push_back(ringNorthAt[i]);
    g.addStreet(lineName(true, i), kind, nodes);
    if (bridged) {
      // A bridged street was added in one piece, so its nodes on either side of the river are
      // neighbours and this edge exists.
      const int e = g.findEdge(grid.node[i][grid.riverLine], grid.node[i][grid.riverLine + 1]);
      g.edge(e).bridge = true;
      g.edge(e).bombBridge = i == grid.bombBridgeLine;
    }
  }
  const int ringStreet = g.addStreet("Ring Road", RoadKind::Ring, ring, true);
  for (int e : g.streets()[ringStreet].edges) {
    const StreetEdge& edge = g.edge(e);
    // The ring runs clockwise, so it crosses the river southward in the east and northward in the
    // west. The match also needs both bridge ends to be neighbours in the sorted ring, with no
    // link node between them.
    if ((edge.a == eastBridgeN && edge.b == eastBridgeS) ||
        (edge.a == westBridgeS && edge.b == westBridgeN)) {
      g.edge(e).bridge = true;
    }
  }
  g.addStreet("Crow Alley", RoadKind::Alley, {alleySouth, alleyNorth});
  grid.alleyEdge = g.findEdge(alleySouth, alleyNorth);

  // Out of town: east from the ring, bending south-east down to a loop round the farmyard.
  const Vec2 s = g.node(ringEastAt[c + 3]).position;
  // Plan vectors hold east in x and north in y, so the farm loop starts 560 m east and 200 m south
  // of the ring junction.
  const Vec2 loop0 = s + Vec2{560, -200};
  const Vec2 loopSize{100, 80};  // m
  // The corners go north-west, north-east, south-east, south-west: clockwise, like the ring.
  const int l0 = g.addNode(loop0);
  const int l1 = g.addNode(loop0 + Vec2{loopSize.x, 0});
  const int l2 = g.addNode(loop0 + Vec2{loopSize.x, -loopSize.y});
  const int l3 = g.addNode(loop0 + Vec2{0, -loopSize.y});
  grid.countryRoad = g.addStreet("Country Road", RoadKind::Country,
                                 {ringEastAt[c + 3], g.addNode(s + Vec2{220, 0}),
                                  g.addNode(s + Vec2{380, -30}), g.addNode(s + Vec2{500, -110}), l0});
  grid.farmLoop = g.addStreet("Farm Lane", RoadKind::Country, {l0, l1, l2, l3}, true);
  constexpr float kYardMargin = 9;  // m, from the loop's centre line
  // The loop hangs south of loop0, so the smallest y comes from -loopSize.y. The yard is 82 by 62
  // m.
  grid.farmYardMin = loop0 + Vec2{kYardMargin, -loopSize.y + kYardMargin};
  grid.farmYardMax = loop0 + Vec2{loopSize.x - kYardMargin, -kYardMargin};
  // The pasture starts 10 m south of the loop's southern side and measures 180 by 140 m.
  grid.pastureMin = loop0 + Vec2{-30, -loopSize.y - 150};
  grid.pastureMax = loop0 + Vec2{loopSize.x + 50, -loopSize.y - 10};
  return out;
}

}  // namespace busline
