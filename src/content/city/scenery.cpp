/*
 * Scatters trees, lamps, benches and other props over the city in five passes, and builds the
 * parks with their paths and ponds. The passes share one `Placer`, which holds the inputs, the
 * output list and the tests for a free spot. They also share one random stream, so an extra or
 * missing draw in one pass changes everything placed after it. Props are tested against roads,
 * water and reserved areas as each pass requires, but not against each other.
 */
#include "content/city/scenery.h"

#include <algorithm>
#include <cmath>

#include "content/city/street_index.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kLampSpacing = 32;        // m
constexpr float kAvenueTreeSpacing = 16;  // m
constexpr float kStreetTreeSpacing = 20;  // m
constexpr float kJunctionGap = 8;         // m, from a stop line to the first prop
constexpr float kOpenLandSpacing = 24;    // m, of the grid trees out of town are drawn on

// Keeps references to the input, the random source and the prop list, so it must not outlive them.
// `add` tests nothing; each pass decides which checks a spot has to pass first.
class Placer {
 public:
  Placer(const SceneryInput& in, bl::Random& random, std::vector<Prop>& props)
      : in_(in), random_(random), props_(props), index_(in.layout.graph) {}

  // Covers only the reserved rectangles and the swept bus paths. Lay-bys, the river and road
  // corridors have their own tests below.
  bool isClear(Vec2 p, float radius) const {
    for (const OrientedRect& r : in_.keepClear) {
      if (r.contains(p, radius)) return false;
    }
    return !in_.busPaths.touches(p, radius);
  }
  // The 2 m margin applies at both ends: a lay-by from 40 to 60 blocks spots between 38 and 62.
  // Side 1 is the right of the edge's direction, -1 the left.
  bool onLayBy(int edge, int side, float along) const {
    for (const LayBy& l : in_.layBys) {
      if (l.edge == edge && l.side == side && along > l.from - 2 && along < l.to + 2) return true;
    }
    return false;
  }
  // The margin widens the river across its banks only, not at its west and east ends.
  bool inRiver(Vec2 p, float margin) const {
    const River& r = in_.landmarks.river;
    return p.y > r.south - margin && p.y < r.north + margin && p.x > r.west && p.x < r.east;
  }
  void add(PropKind kind, Vec2 p, float heading, float scale = 1) {
    props_.push_back({kind, p, heading, scale});
  }
  float roadClearance(Vec2 p) const { return index_.clearance(p, RoadWidth::Corridor); }
  bl::Random& random() { return random_; }
  const SceneryInput& in() const { return in_; }

 private:
  const SceneryInput& in_;
  bl::Random& random_;
  std::vector<Prop>& props_;
  StreetIndex index_;
};

void sidewalkProps(Placer& pl) {
  const StreetGraph& g = pl.in().layout.graph;
  bl::Random& rnd = pl.random();
  const float density = pl.in().treeDensity;
  for (size_t e = 0; e < g.edges().size(); ++e) {
    const int edge = static_cast<int>(e);
    const RoadProfile& p = g.profile(edge);
    if (p.sidewalk <= 0) continue;
    const Vec2 u = g.direction(edge), a = g.start(edge);
    // Distances run from the edge's start node. Where two plain streets cross, the setback is 7.5
    // m, so the first prop can stand 15.5 m from the node.
    const float lo = pl.in().lanes.setback(g.edge(edge).a, edge) + kJunctionGap;
    const float hi = g.length(edge) - pl.in().lanes.setback(g.edge(edge).b, edge) - kJunctionGap;
    const float ch = p.carriageHalfWidth();
    const bool avenue = g.edge(edge).kind == RoadKind::Avenue;
    for (int side : {1, -1}) {
      const Vec2 r = rightOf(u) * static_cast<float>(side);
      // Points from the sidewalk back to the road, so lamps and benches face the carriageway.
      const float facing = headingOf(-r);
      auto at = [&](float t, float lateral) { return a + u * t + r * lateral; };
      auto free = [&](float t, float lateral, float radius) {
        return !pl.onLayBy(edge, side, t) && pl.isClear(at(t, lateral), radius);
      };
      for (float t = lo + rnd.range(0.0f, 10.0f); t < hi; t += kLampSpacing) {
        if (free(t, ch + 0.5f, 0.5f)) pl.add(PropKind::Lamp, at(t, ch + 0.5f), facing);
        // The chance is drawn before the spot is tested, so a blocked spot uses up as many random
        // numbers as a free one. Benches and hydrants do the same.
        if (rnd.value() < 0.35f && free(t + 1.5f, ch + 0.6f, 0.5f))
          pl.add(PropKind::Bin, at(t + 1.5f, ch + 0.6f), facing);
      }
      const float treeStep = avenue ? kAvenueTreeSpacing : kStreetTreeSpacing;
      // At density 0 avenues still get a tree on 40% of the spots while streets get none; at 0.5
      // the chances are 0.7 and 0.175.
      const float treeChance = avenue ? 0.4f + 0.6f * density : 0.35f * density;
      // On a plain street trees stand 3.5 + 4 * 0.72 = 6.38 m from the centre line, between the
      // lamps at 4 m and the benches at 6.8 m.
      const float treeLateral = ch + p.sidewalk * (avenue ? 0.6f : 0.72f);
      for (float t = lo + treeStep * 0.5f; t < hi; t += treeStep) {
        if (rnd.value() < treeChance && free(t, treeLateral, 1.5f)) {
          pl.add(PropKind::Tree, at(t, treeLateral), rnd.range(0.0f, 360.0f),
                 rnd.range(0.75f, kSmallTreeScale));
        }
      }
      const float benchLateral = ch + p.sidewalk - 0.7f;
      for (float t = lo + 20; t < hi - 5; t += 45) {
        const float tt = t + rnd.range(-5.0f, 5.0f);
        if (rnd.value() < 0.35f && free(tt, benchLateral, 1.0f))
          pl.add(PropKind::Bench, at(tt, benchLateral), facing);
      }
      if (rnd.value() < 0.5f && free(lo + 2, ch + 0.5f, 0.5f))
        pl.add(PropKind::Hydrant, at(lo + 2, ch + 0.5f), facing);
    }
  }
}

void parks(Placer& pl, std::vector<Park>& out) {
  bl::Random& rnd = pl.random();
  const auto& blocks = pl.in().blocks;
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    if (b.kind != BlockKind::Park) continue;
    Park park;
    park.block = static_cast<int>(k);
    park.name = b.name;
    const Vec2 mn = b.min + Vec2{2, 2}, mx = b.max - Vec2{2, 2}, mid = (b.min + b.max) * 0.5f;
    park.paths = {{mn, mx},
                  {Vec2{mn.x, mx.y}, Vec2{mx.x, mn.y}},
                  {Vec2{mid.x, mn.y}, Vec2{mid.x, mx.y}},
                  {Vec2{mn.x, mid.y}, Vec2{mx.x, mid.y}}};
    const Vec2 size = b.size();
    // The name is tested first, so Central Park gets its pond without a random draw.
    if (park.name == "Central Park" || rnd.value() < 0.5f) {
      park.hasPond = true;
      // In a 100 by 100 m block the centre is at (75, 50) with half-sizes 10 and 16, so the pond
      // covers 65 to 85 by 34 to 66.
      park.pond = {b.min + Vec2{size.x * 0.75f, size.y * 0.5f}, {size.x * 0.1f, size.y * 0.16f}, 0};
    }
    auto nearPath = [&](Vec2 p, float d) {
      for (const auto& s : park.paths) {
        if (distancePointSegment(p, s[0], s[1]) < d) return true;
      }
      return false;
    };
    const float chance = 0.35f + 0.5f * pl.in().treeDensity;
    for (float x = b.min.x + 6; x < b.max.x - 4; x += 12) {
      for (float y = b.min.y + 6; y < b.max.y - 4; y += 12) {
        // With a 12 m grid and at most 3 m of shift each way, neighbouring trees stay at least 6 m
        // apart and inside the block.
        const Vec2 p{x + rnd.range(-3.0f, 3.0f), y + rnd.range(-3.0f, 3.0f)};
        const bool take = rnd.value() < chance;
        if (!take || nearPath(p, 4) || (park.hasPond && park.pond.contains(p, 4))) continue;
        pl.add(rnd.value() < 0.2f ? PropKind::Pine : PropKind::Tree, p, rnd.range(0.0f, 360.0f),
               rnd.range(0.8f, 1.3f));
      }
    }
    for (const auto& s : park.paths) {
      const Vec2 d = bl::normalized(s[1] - s[0]);
      for (float f : {0.2f, 0.8f}) {
        // The path's half-width is 1.5 m, so the bench stands 1.1 m beyond its edge, turned
        // towards it.
        const Vec2 p = s[0] + (s[1] - s[0]) * f + rightOf(d) * 2.6f;
        if (!(park.hasPond && park.pond.contains(p, 1))) pl.add(PropKind::Bench, p, headingOf(-rightOf(d)));
      }
      // All paths cross at the middle of the park. Without the 6 m shift along the path, the lamp
      // of a straight path would stand on the one that crosses it at right angles.
      pl.add(PropKind::Lamp, s[0] + (s[1] - s[0]) * 0.5f - rightOf(d) * 2.4f + d * 6.0f, headingOf(d));
    }
    out.push_back(std::move(park));
  }
}

void openLots(Placer& pl) {
  bl::Random& rnd = pl.random();
  for (const OrientedRect& lot : pl.in().openLots) {
    // Only lots more than 8 m across in both directions have room for a tree.
    if (std::min(lot.halfSize.x, lot.halfSize.y) > 4) {
      pl.add(PropKind::Tree, lot.center, rnd.range(0.0f, 360.0f), rnd.range(0.8f, 1.2f));
    }
    if (rnd.value() < 0.5f) pl.add(PropKind::Bush, lot.center + Vec2{2.5f, 0}, 0, rnd.range(0.7f, 1.1f));
  }
}

void riverBanks(Placer& pl) {
  const CityGrid& grid = pl.in().layout.grid;
  const River& river = pl.in().landmarks.river;
  bl::Random& rnd = pl.random();
  const int rl = grid.riverLine;
  auto half = [&](int line) {
    return roadProfile(grid.avenueZ[line] ? RoadKind::Avenue : RoadKind::Street).corridorHalfWidth();
  };
  // Each strip runs from 2 m outside the road corridor to 3 m short of the water. Beside an avenue
  // that starts 13 + 2 = 15 m from the grid line, beside a street 9.5 m. Strips narrower than 2 m
  // are skipped.
  const float banks[2][2] = {{grid.zs[rl] + half(rl) + 2, river.south - 3},
                             {river.north + 3, grid.zs[rl + 1] - half(rl + 1) - 2}};
  for (int side = 0; side < 2; ++side) {
    const float* bank = banks[side];
    if (bank[1] - bank[0] < 2) continue;
    for (float x = -grid.gridHalf; x < grid.gridHalf; x += 14) {
      const Vec2 p{x + rnd.range(-4.0f, 4.0f), rnd.range(bank[0], bank[1])};
      const bool take = rnd.value() < 0.3f + 0.6f * pl.in().treeDensity;
      // The road test keeps trees off the streets that cross the strip on their way to the river.
      if (take && pl.roadClearance(p) > 2 && pl.isClear(p, 2)) {
        pl.add(PropKind::Tree, p, rnd.range(0.0f, 360.0f), rnd.range(0.9f, 1.3f));
      }
    }
    for (float x = -grid.gridHalf + 30; x < grid.gridHalf; x += 60) {
      const Vec2 p{x, side == 0 ? river.south - 2 : river.north + 2};
      if (pl.roadClearance(p) > 3 && pl.isClear(p, 2)) pl.add(PropKind::Bench, p, side == 0 ? 0.0f : 180.0f);
    }
  }
}

void openLand(Placer& pl) {
  const StreetGraph& g = pl.in().layout.graph;
  const CityGrid& grid = pl.in().layout.grid;
  bl::Random& rnd = pl.random();
  // Starts inverted so that the first node sets both corners; with no nodes the box stays inverted
  // and the loops below do not run.
  Vec2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
  for (const StreetNode& n : g.nodes()) mn = bl::min(mn, n.position), mx = bl::max(mx, n.position);
  mn -= Vec2{120, 120};
  mx += Vec2{120, 120};
  const float inner = grid.gridHalf + 4;
  const float chance = 0.55f * pl.in().treeDensity;
  for (float x = mn.x; x < mx.x; x += kOpenLandSpacing) {
    for (float y = mn.y; y < mx.y; y += kOpenLandSpacing) {
      const Vec2 p{x + rnd.range(-6.0f, 6.0f), y + rnd.range(-6.0f, 6.0f)};
      const bool take = rnd.value() < chance;
      // Pines appear only beyond the ring, where they make up about 60% of the trees; nearer in,
      // no number is drawn for this.
      const bool pine = std::max(std::fabs(p.x), std::fabs(p.y)) > grid.ringHalf && rnd.value() < 0.6f;
      const float scale = rnd.range(0.8f, 1.4f);
      // A point is dropped only if both coordinates lie within the grid's square, so land beside
      // the city on either axis is still planted.
      if (!take || (std::fabs(p.x) < inner && std::fabs(p.y) < inner)) continue;
      if (pl.inRiver(p, 6) || !pl.isClear(p, 3) || pl.roadClearance(p) < 3) continue;
      pl.add(pine ? PropKind::Pine : PropKind::Tree, p, rnd.range(0.0f, 360.0f), scale);
    }
  }
}

}  // namespace

// Appends to both lists without clearing them. The order of the passes is part of the result,
// since they draw from the same random stream.
void placeScenery(const SceneryInput& in, bl::Random& random, std::vector<Prop>& props,
                  std::vector<Park>& parksOut) {
  Placer pl(in, random, props);
  sidewalkProps(pl);
  parks(pl, parksOut);
  openLots(pl);
  riverBanks(pl);
  openLand(pl);
}

}  // namespace busline
