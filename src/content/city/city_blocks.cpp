/*
 * Cuts the street grid's land into blocks and fills a block with lots and buildings. buildBlocks
 * insets each grid cell by the roads around it, splits the alley's cell in two and then picks the
 * parks; fillBlock lays strips of lots along a block's sides and appends to the caller's lists.
 * Both draw from the random stream they are given, so the order and number of draws decide the
 * town: adding, dropping or moving one shifts all later results for the same seed.
 */
#include "content/city/city_blocks.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_random.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kFloorHeight = 3.2f;   // m
constexpr float kMinLotFrontage = 12;  // m
constexpr float kMaxLotFrontage = 30;  // m
constexpr float kMinCourtyard = 6;     // m, kept open in the middle of a block
constexpr float kMinBuildingSide = 6;  // m
constexpr int kParkCount = 3;          // Central Park and two more

const bl::Color kWalls[] = {
    bl::fromRgba8(246, 231, 200), bl::fromRgba8(244, 190, 160), bl::fromRgba8(236, 150, 130),
    bl::fromRgba8(170, 214, 190), bl::fromRgba8(160, 200, 232), bl::fromRgba8(200, 180, 228),
    bl::fromRgba8(250, 220, 120), bl::fromRgba8(214, 130, 90),  bl::fromRgba8(210, 210, 214),
    bl::fromRgba8(255, 244, 230), bl::fromRgba8(140, 190, 200), bl::fromRgba8(230, 200, 170),
};
const bl::Color kRoofs[] = {
    bl::fromRgba8(90, 90, 100), bl::fromRgba8(180, 80, 60),  bl::fromRgba8(90, 110, 140),
    bl::fromRgba8(120, 90, 70), bl::fromRgba8(70, 120, 100),
};

float corridorHalf(const std::vector<bool>& avenue, int line) {
  return roadProfile(avenue[line] ? RoadKind::Avenue : RoadKind::Street).corridorHalfWidth();
}

}  // namespace

// Entries follow BlockSide order, and the mask wraps any index into the table: 4 gives south and
// -1 gives west.
Vec2 sideNormal(int side) {
  static constexpr Vec2 kNormals[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  return kNormals[side & 3];
}

// Degrees run clockwise from +y, so each entry points the same way as sideNormal: 0 is (0, 1) and
// 90 is (1, 0).
float sideHeading(int side) {
  static constexpr float kHeadings[4] = {180, 90, 0, 270};
  return kHeadings[side & 3];
}

void paintBuilding(Building& b, bl::Random& random) {
  b.wall = kWalls[random.range(0, static_cast<int>(std::size(kWalls)))];
  b.roof = kRoofs[random.range(0, static_cast<int>(std::size(kRoofs)))];
  // Trim lies 55% of the way from the wall colour to white, so it needs no draw of its own.
  b.trim = bl::lerp(b.wall, bl::Color::white(), 0.55f);
}

std::vector<Block> buildBlocks(const StreetLayout& layout, bl::Random& random) {
  const CityGrid& grid = layout.grid;
  const StreetGraph& g = layout.graph;
  const int n = static_cast<int>(grid.xs.size());
  const int alleySouth = g.edge(grid.alleyEdge).a, alleyNorth = g.edge(grid.alleyEdge).b;
  const float alleyHalf = roadProfile(RoadKind::Alley).corridorHalfWidth();

  std::vector<Block> blocks;
  for (int j = 0; j + 1 < n; ++j) {
    // This row of cells yields no blocks, so a block's place in the list can't be worked out from
    // i and j.
    if (j == grid.riverLine) continue;
    for (int i = 0; i + 1 < n; ++i) {
      Block b;
      b.i = i;
      b.j = j;
      b.min = {grid.xs[i] + corridorHalf(grid.avenueX, i), grid.zs[j] + corridorHalf(grid.avenueZ, j)};
      b.max = {grid.xs[i + 1] - corridorHalf(grid.avenueX, i + 1),
               grid.zs[j + 1] - corridorHalf(grid.avenueZ, j + 1)};
      // South, east, north, west, as in BlockSide; the alley split below indexes it by those
      // names.
      b.sideEdge = {g.findEdge(grid.node[i][j], grid.node[i + 1][j]),
                    g.findEdge(grid.node[i + 1][j], grid.node[i + 1][j + 1]),
                    g.findEdge(grid.node[i][j + 1], grid.node[i + 1][j + 1]),
                    g.findEdge(grid.node[i][j], grid.node[i][j + 1])};
      b.kind = (i == grid.prisonI && j == grid.prisonJ) ? BlockKind::Prison : BlockKind::Buildings;
      const Vec2 mid = (b.min + b.max) * 0.5f;
      // Bell-shaped falloff from the origin: 1 there, about 0.37 at 0.45 of gridHalf and about
      // 0.02 at twice that distance.
      const float r = bl::length(mid) / (0.45f * grid.gridHalf);
      b.downtown = std::exp(-r * r);
      b.name = "Block " + std::to_string(i) + "-" + std::to_string(j);
      // Both halves start as copies of the whole cell, so they keep its i, j, kind and downtown
      // value. The alley's end nodes cut the south and north streets, which is why those edges are
      // looked up again for each half.
      if (i == grid.alleyI && j == grid.alleyJ) {
        Block west = b, east = b;
        west.max.x = grid.alleyX - alleyHalf;
        west.sideEdge = {g.findEdge(grid.node[i][j], alleySouth), grid.alleyEdge,
                         g.findEdge(grid.node[i][j + 1], alleyNorth), b.sideEdge[kWestSide]};
        east.min.x = grid.alleyX + alleyHalf;
        east.part = 1;
        east.sideEdge = {g.findEdge(alleySouth, grid.node[i + 1][j]), b.sideEdge[kEastSide],
                         g.findEdge(alleyNorth, grid.node[i + 1][j + 1]), grid.alleyEdge};
        east.name += " east";
        west.name += " west";
        blocks.push_back(west);
        blocks.push_back(east);
        continue;
      }
      blocks.push_back(b);
    }
  }

  // Parks: the block north-east of the central crossing, and two more drawn by seed.
  std::vector<int> candidates;
  // The candidates are positions in blocks, so the list must not be reordered or resized until the
  // parks are named.
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    if (b.kind != BlockKind::Buildings || (b.i == grid.alleyI && b.j == grid.alleyJ)) continue;
    if (b.i == grid.center && b.j == grid.center) {
      blocks[k].kind = BlockKind::Park;
      blocks[k].name = "Central Park";
      continue;
    }
    candidates.push_back(static_cast<int>(k));
  }
  // Taking the front of a shuffled list gives distinct blocks, and the loop ends early if there
  // are too few. kParkNames needs kParkCount - 1 entries.
  shuffle(candidates, random);
  const char* const kParkNames[] = {"Rose Park", "Mill Park"};
  for (int k = 0; k < kParkCount - 1 && k < static_cast<int>(candidates.size()); ++k) {
    blocks[candidates[k]].kind = BlockKind::Park;
    blocks[candidates[k]].name = kParkNames[k];
  }
  return blocks;
}

namespace {

// The widths add up to the length, and a remainder under 12 m joins the lot being cut. For 50 m, a
// draw of 20 leaves 30; a draw of 25 would then leave 5, so the second lot takes all 30. A lot can
// therefore pass the maximum: 41 m with a draw of 30 becomes one lot of 41.
std::vector<float> splitFrontage(float length, bl::Random& random) {
  std::vector<float> widths;
  float left = length;
  while (left > 0.5f) {
    float w = random.range(kMinLotFrontage, kMaxLotFrontage);
    if (left - w < kMinLotFrontage) w = left;
    widths.push_back(w);
    left -= w;
  }
  return widths;
}

// The power keeps height close to the centre: a downtown value of 1 adds up to 16 floors, 0.25 at
// most 2.
int floorsFor(float downtown, bl::Random& random) {
  const int base = 2 + random.range(0, 3);
  const float tall = std::pow(downtown, 1.5f) * random.range(0.0f, 16.0f);
  return base + static_cast<int>(std::lround(tall));
}

}  // namespace

// The block's kind is not checked here, so the caller decides which blocks get built up.
void fillBlock(const Block& block, int blockIndex, const std::vector<OrientedRect>& reserved,
               float buildingFill, bl::Random& random, std::vector<Building>& buildings,
               std::vector<OrientedRect>& openLots) {
  const Vec2 size = block.size();
  auto depthFor = [&](float across) { return std::clamp(across * random.range(0.28f, 0.42f), 14.0f, 40.0f); };
  float dS = depthFor(size.y), dN = depthFor(size.y), dW = depthFor(size.x), dE = depthFor(size.x);
  // Opposite strips give way equally to keep the courtyard: with 30 m across and two depths of 14,
  // each loses 2 and 6 m stay open.
  const float shrinkZ = std::max(0.0f, (dS + dN + kMinCourtyard - size.y) * 0.5f);
  dS -= shrinkZ, dN -= shrinkZ;
  const float shrinkX = std::max(0.0f, (dW + dE + kMinCourtyard - size.x) * 0.5f);
  dW -= shrinkX, dE -= shrinkX;

  struct Strip {
    int side;
    Vec2 min, max;  // the strip of lots along the side
  };
  // South and north take the corners; west and east run only between them, so lots of different
  // strips don't overlap.
  const Strip strips[] = {
      {kSouthSide, block.min, {block.max.x, block.min.y + dS}},
      {kNorthSide, {block.min.x, block.max.y - dN}, block.max},
      {kWestSide, {block.min.x, block.min.y + dS}, {block.min.x + dW, block.max.y - dN}},
      {kEastSide, {block.max.x - dE, block.min.y + dS}, {block.max.x, block.max.y - dN}},
  };
  for (const Strip& s : strips) {
    const bool alongX = s.side == kSouthSide || s.side == kNorthSide;
    const float length = alongX ? s.max.x - s.min.x : s.max.y - s.min.y;
    if (length < kMinLotFrontage || s.max.x - s.min.x < kMinBuildingSide ||
        s.max.y - s.min.y < kMinBuildingSide) {
      continue;
    }
    float at = 0;
    for (float w : splitFrontage(length, random)) {
      Vec2 lotMin = s.min, lotMax = s.max;
      if (alongX) {
        lotMin.x = s.min.x + at, lotMax.x = lotMin.x + w;
      } else {
        lotMin.y = s.min.y + at, lotMax.y = lotMin.y + w;
      }
      // Advanced before the tests below, so a skipped lot leaves a gap instead of moving its
      // neighbours along.
      at += w;
      const OrientedRect lot = OrientedRect::axisAligned(lotMin, lotMax);
      const bool blocked = std::any_of(reserved.begin(), reserved.end(),
                                       [&](const OrientedRect& r) { return overlaps(lot, r); });
      if (blocked) continue;
      // The setback and gaps are drawn even for a lot that stays open, so both outcomes use the
      // same draws up to this point.
      const bool build = random.value() <= buildingFill;
      const float front = 0.5f + (1 - block.downtown) * random.range(0.0f, 3.0f);
      const float gapA = random.range(0.4f, 1.6f), gapB = random.range(0.4f, 1.6f), back = 1.0f;
      if (!build) {
        openLots.push_back(lot);
        continue;
      }
      // Inset in the lot's own axes: front towards the street.
      const Vec2 outN = sideNormal(s.side);
      Vec2 bMin = lotMin, bMax = lotMax;
      // Expects a unit direction along one axis and moves only the face on that side.
      auto inset = [&](Vec2 dir, float amount) {
        if (dir.x > 0.5f) bMax.x -= amount;
        if (dir.x < -0.5f) bMin.x += amount;
        if (dir.y > 0.5f) bMax.y -= amount;
        if (dir.y < -0.5f) bMin.y += amount;
      };
      inset(outN, front);
      inset(-outN, back);
      inset(rightOf(outN), gapA);
      inset(-rightOf(outN), gapB);
      // A lot too small after the insets is left empty and is not listed as open either.
      if (bMax.x - bMin.x < kMinBuildingSide || bMax.y - bMin.y < kMinBuildingSide) continue;
      Building b;
      const Vec2 half = (bMax - bMin) * 0.5f;
      b.footprint.center = (bMin + bMax) * 0.5f;
      b.footprint.heading = sideHeading(s.side);
      // Half sizes are in the building's own axes, x across its heading. On the east and west
      // sides that swaps them: a plan half size of {10, 15} becomes {15, 10}.
      b.footprint.halfSize = alongX ? half : Vec2{half.y, half.x};
      const int floors = floorsFor(block.downtown, random);
      b.height = static_cast<float>(floors) * kFloorHeight + 0.6f;
      // The last draw happens only for low buildings away from the centre. Those matching neither
      // branch keep the flat style and a roof height of 0.
      if (floors <= 3 && block.downtown < 0.45f && random.value() < 0.6f) {
        b.style = BuildingStyle::Pitched;
        b.roofHeight = std::min(std::min(b.footprint.halfSize.x, b.footprint.halfSize.y) * 0.7f, 4.5f);
      } else if (floors >= 8) {
        b.style = BuildingStyle::Tower;
        b.roofHeight = 2.5f;
      }
      paintBuilding(b, random);
      b.block = blockIndex;
      // The size before the push equals this building's index in the shared list.
      b.name = "building " + std::to_string(buildings.size());
      buildings.push_back(b);
    }
  }
}

}  // namespace busline
