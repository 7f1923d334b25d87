/*
 * Lays the city's ground surfaces as coloured quads: grass, river bed and walls, block slabs,
 * streets with kerbs and walks, junction corners, road paint and bridge decks. The passes read the
 * finished CityModel and append to the mesh builders of the chunk under each feature, while the
 * country outside the city goes into one shared builder. Street pieces are worked out in a frame
 * along the edge, with a distance from its start and a lateral offset to its right, and are cut
 * into ranges wherever another pass or a lay-by takes over. A builder keeps its colour and
 * transform between calls, so both have to be set or reset around the quads they are meant for.
 * Apart from the mesh work, a height query tells raised ground from open ground.
 */
#include "content/city/city_surface.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_mesh_parts.h"
#include "content/city/city_palette.h"
#include "content/city/street_index.h"

namespace busline {

using bl::Color;
using bl::Vec2;
using bl::Vec3;

namespace {

// The lift keeps paint from sharing a plane with the surface under it, where the two would
// flicker.
constexpr float kPaint = 0.012f;        // m above the road
constexpr float kDash = 3.0f;           // m
constexpr float kDashGap = 6.0f;        // m
constexpr float kLineWidth = 0.15f;     // m
constexpr float kStopLineDepth = 0.4f;  // m
constexpr float kParapetHeight = 1.0f;  // m

// Plan coordinates are two-dimensional: the plan's y becomes the world's z, and height is passed
// apart.
Vec3 at(Vec2 p, float y) {
  return {p.x, y, p.y};
}

// A flat quad over the plan rectangle spanned by a segment and a lateral range.
void stripQuad(bl::MeshBuilder& b, Vec2 a, Vec2 u, float t0, float t1, float l0, float l1, float y) {
  // The direction must have unit length for t0 and t1 to be metres from `a`. Negative lateral
  // values lie to the left.
  const Vec2 r = rightOf(u);
  b.addQuad(at(a + u * t0 + r * l0, y), at(a + u * t1 + r * l0, y), at(a + u * t1 + r * l1, y),
            at(a + u * t0 + r * l1, y), {0, 1, 0});
}

// A vertical face along a segment at lateral l from `low` to `high`, facing right (facing > 0) or left.
void strip(bl::MeshBuilder& b, Vec2 a, Vec2 u, float t0, float t1, float l, float low, float high,
           float facing) {
  // Both facings use the same vertex order, so only the normal passed last tells the two sides
  // apart. A facing of exactly 1 or -1 keeps that normal at unit length.
  const Vec2 r = rightOf(u);
  const Vec2 p = a + u * t0 + r * l, q = a + u * t1 + r * l;
  b.addQuad(at(p, low), at(p, high), at(q, high), at(q, low), at(r * facing, 0));
}

// A stretch along a street edge, in metres from the edge's start node.
struct Range {
  float from, to;
};

// Cuts holes out of a range.
std::vector<Range> subtract(Range whole, std::vector<Range> holes) {
  // The holes are taken by value, so sorting them leaves the caller's list as it was; partialDepth
  // in roads() relies on its partner keeping its order.
  std::sort(holes.begin(), holes.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
  std::vector<Range> out;
  // `start` is the first point not yet covered. Cutting 40..50, 45..60 and 90..120 out of 0..100
  // leaves 0..40 and 60..90: the overlap only moves `start` on to 60, and the last hole moves it
  // past the end. An empty or reversed range gives nothing, which covers edges so short that the
  // setbacks at both ends meet.
  float start = whole.from;
  for (const Range& h : holes) {
    if (h.to <= start || h.from >= whole.to) continue;
    if (h.from > start) out.push_back({start, h.from});
    start = std::max(start, h.to);
  }
  if (start < whole.to) out.push_back({start, whole.to});
  return out;
}

// Axis-aligned rectangles of `r` left after removing `hole`.
std::vector<std::pair<Vec2, Vec2>> subtractRect(Vec2 mn, Vec2 mx, Vec2 hmn, Vec2 hmx) {
  // Rectangles that merely touch count as apart, so the piece comes back whole and no zero-width
  // slivers arise.
  if (hmn.x >= mx.x || hmx.x <= mn.x || hmn.y >= mx.y || hmx.y <= mn.y) return {{mn, mx}};
  std::vector<std::pair<Vec2, Vec2>> out;
  const float x0 = std::max(mn.x, hmn.x), x1 = std::min(mx.x, hmx.x);
  // The strips below and above the hole take the full width, and the side pieces only fill the
  // height between them, so nothing overlaps. A hole of 4..6 both ways in a square of 0..10 leaves
  // y 0..4 and y 6..10 at full width, then x 0..4 and x 6..10 for y 4..6. A hole that covers
  // everything leaves an empty list.
  if (hmn.y > mn.y) out.push_back({mn, {mx.x, hmn.y}});
  if (hmx.y < mx.y) out.push_back({{mn.x, hmx.y}, mx});
  const float y0 = std::max(mn.y, hmn.y), y1 = std::min(mx.y, hmx.y);
  if (x0 > mn.x) out.push_back({{mn.x, y0}, {x0, y1}});
  if (x1 < mx.x) out.push_back({{x1, y0}, {mx.x, y1}});
  return out;
}

// A raised slab (top and its four sides) over an axis-aligned rectangle.
void slab(bl::MeshBuilder& b, Vec2 mn, Vec2 mx, float low, float high, Color top, Color side) {
  b.setColor(top);
  b.addQuad(at(mn, high), at({mn.x, mx.y}, high), at(mx, high), at({mx.x, mn.y}, high), {0, 1, 0});
  b.setColor(side);
  b.addQuad(at(mn, low), at(mn, high), at({mx.x, mn.y}, high), at({mx.x, mn.y}, low), {0, 0, -1});
  b.addQuad(at({mn.x, mx.y}, low), at({mn.x, mx.y}, high), at(mx, high), at(mx, low), {0, 0, 1});
  b.addQuad(at(mn, low), at(mn, high), at({mn.x, mx.y}, high), at({mn.x, mx.y}, low), {-1, 0, 0});
  b.addQuad(at({mx.x, mn.y}, low), at({mx.x, mn.y}, high), at(mx, high), at(mx, low), {1, 0, 0});
}

void groundAndRiver(const CityModel& m, CityChunks& chunks) {
  const River& r = m.landmarks.river;
  const float size = chunks.size();
  // Floor is needed because a plain cast rounds towards zero: with 100 m chunks, x = -30 belongs
  // to chunk -1, but the cast alone would give 0.
  const int x0 = static_cast<int>(std::floor(m.extentMin.x / size)),
            x1 = static_cast<int>(std::floor(m.extentMax.x / size));
  const int z0 = static_cast<int>(std::floor(m.extentMin.y / size)),
            z1 = static_cast<int>(std::floor(m.extentMax.y / size));
  for (int cx = x0; cx <= x1; ++cx) {
    for (int cz = z0; cz <= z1; ++cz) {
      CityChunk& c = chunks.cell(cx, cz);
      const Vec2 mn{static_cast<float>(cx) * size, static_cast<float>(cz) * size};
      const Vec2 mx = mn + Vec2{size, size};
      bl::MeshBuilder& b = c.ground;
      b.setColor(palette::kGrass);
      // The river is an axis-aligned rectangle cut out of the grass of each chunk, so the lower
      // bed shows through.
      for (const auto& [pmn, pmx] : subtractRect(mn, mx, {r.west, r.south}, {r.east, r.north})) {
        b.addQuad(at(pmn, kGrassHeight), at({pmn.x, pmx.y}, kGrassHeight), at(pmx, kGrassHeight),
                  at({pmx.x, pmn.y}, kGrassHeight), {0, 1, 0});
      }
      const float wx0 = std::max(mn.x, r.west), wx1 = std::min(mx.x, r.east);
      const float wz0 = std::max(mn.y, r.south), wz1 = std::min(mx.y, r.north);
      // From here on the chunk holds some of the river, and the bed and walls are clipped to that
      // share.
      if (wx0 >= wx1 || wz0 >= wz1) continue;
      b.setColor(palette::kRiverBed);
      b.addQuad(at({wx0, wz0}, r.bedLevel), at({wx0, wz1}, r.bedLevel), at({wx1, wz1}, r.bedLevel),
                at({wx1, wz0}, r.bedLevel), {0, 1, 0});
      b.setColor(palette::kRiverWall);
      if (r.south >= mn.y && r.south < mx.y) {
        b.addQuad(at({wx0, r.south}, r.bedLevel), at({wx0, r.south}, kGrassHeight),
                  at({wx1, r.south}, kGrassHeight), at({wx1, r.south}, r.bedLevel), {0, 0, 1});
      }
      // The open end of this test is opposite to that of the south wall. With the bank exactly on
      // a chunk border, the chunk beyond it has no water and was skipped above, so the chunk that
      // ends there has to draw the wall.
      if (r.north > mn.y && r.north <= mx.y) {
        b.addQuad(at({wx0, r.north}, r.bedLevel), at({wx0, r.north}, kGrassHeight),
                  at({wx1, r.north}, kGrassHeight), at({wx1, r.north}, r.bedLevel), {0, 0, -1});
      }
      for (float x : {r.west, r.east}) {
        if (x < mn.x || x >= mx.x) continue;
        b.addQuad(at({x, wz0}, r.bedLevel), at({x, wz0}, kGrassHeight), at({x, wz1}, kGrassHeight),
                  at({x, wz1}, r.bedLevel), {x == r.west ? 1.0f : -1.0f, 0, 0});
      }
    }
  }
  // Open country beyond the world's edge, out to where the fog hides it. Fog is worked
  // out per vertex, so the ground is laid in chunk-sized tiles: one huge quad would
  // read as far away all over and vanish into the fog.
  constexpr int kSkirtTiles = 5;  // chunks beyond the last chunk of the city, each way
  // All the outer tiles share this one builder. A city of 4 by 4 chunks gets a field of 14 by 14
  // less its own 16, so 180 tiles.
  bl::MeshBuilder& skirt = chunks.countryside;
  skirt.setColor(palette::kGrass);
  for (int cx = x0 - kSkirtTiles; cx <= x1 + kSkirtTiles; ++cx) {
    for (int cz = z0 - kSkirtTiles; cz <= z1 + kSkirtTiles; ++cz) {
      // The city's own chunks already have their grass, and a second layer would lie in the same
      // plane.
      if (cx >= x0 && cx <= x1 && cz >= z0 && cz <= z1) continue;
      const Vec2 tmn{static_cast<float>(cx) * size, static_cast<float>(cz) * size};
      const Vec2 tmx = tmn + Vec2{size, size};
      skirt.addQuad(at(tmn, kGrassHeight), at({tmn.x, tmx.y}, kGrassHeight), at(tmx, kGrassHeight),
                    at({tmx.x, tmn.y}, kGrassHeight), {0, 1, 0});
    }
  }
  // The farmyard is bare earth.
  const OrientedRect& yard = m.landmarks.farm.yard;
  const Vec2 ymn = yard.center - yard.halfSize, ymx = yard.center + yard.halfSize;
  bl::MeshBuilder& fy = chunks.at(yard.center).markings;
  fy.setColor(palette::kFarmYard);
  fy.addQuad(at(ymn, kGrassHeight + 0.01f), at({ymn.x, ymx.y}, kGrassHeight + 0.01f),
             at(ymx, kGrassHeight + 0.01f), at({ymx.x, ymn.y}, kGrassHeight + 0.01f), {0, 1, 0});
}

void blocks(const CityModel& m, CityChunks& chunks) {
  // Forecourts with a fuel bay lie at road level, so their bounding boxes are cut out of the
  // raised block slabs and filled with asphalt further down.
  std::vector<std::pair<Vec2, Vec2>> holes;
  for (const Destination& d : m.destinations) {
    if (!d.hasFuelBay) continue;
    const auto c = d.forecourt.corners();
    Vec2 mn = c[0], mx = c[0];
    for (Vec2 p : c) mn = bl::min(mn, p), mx = bl::max(mx, p);
    holes.push_back({mn, mx});
  }
  for (size_t k = 0; k < m.blocks.size(); ++k) {
    const Block& bl = m.blocks[k];
    // A whole block goes to the chunk of its centre, even where it reaches over the border.
    CityChunk& c = chunks.at(bl.rect().center);
    // Lawns out in the suburbs, paving downtown.
    const Color lot = bl::lerp(palette::kLawn, palette::kLot, std::min(1.0f, bl.downtown * 1.6f));
    // The lot colour is full paving from a downtown value of 0.625 upwards, as 0.625 * 1.6 = 1; at
    // 0.25 it is 40 percent of the way there. Parks and prisons don't use the blend.
    const Color top = bl.kind == BlockKind::Park     ? palette::kParkGrass
                      : bl.kind == BlockKind::Prison ? palette::kYard
                                                     : lot;
    std::vector<std::pair<Vec2, Vec2>> pieces{{bl.min, bl.max}};
    for (const auto& [hmn, hmx] : holes) {
      std::vector<std::pair<Vec2, Vec2>> next;
      // Each hole is cut from whatever the earlier holes left, and a piece that misses the hole
      // passes through unchanged.
      for (const auto& [pmn, pmx] : pieces) {
        for (const auto& p : subtractRect(pmn, pmx, hmn, hmx)) next.push_back(p);
      }
      pieces = std::move(next);
    }
    // Each piece is a slab with its own four sides, which also gives the edge around a forecourt
    // its kerb.
    for (const auto& [pmn, pmx] : pieces)
      slab(c.ground, pmn, pmx, kRoadHeight, kSidewalkHeight, top, palette::kKerb);
  }
  // Paving in front of each destination, from the street to its door.
  for (const Destination& d : m.destinations) {
    if (d.hasFuelBay) continue;  // its forecourt is at road level
    const Building& b = m.buildings[d.building];
    // It reaches a little over the sidewalk, so no sliver of the lot shows between the two.
    constexpr float kOverSidewalk = 0.05f;  // m
    // Both values are local y positions in the lot's frame, with the street towards +y. With the
    // lot's front at 10 and the door at 4, the paving runs from 4 to 10.05: its centre is at 7.025
    // and its half depth is 3.025.
    const float front = d.lot.halfSize.y + kOverSidewalk,
                door = d.lot.toLocal(b.footprint.point({0, b.footprint.halfSize.y})).y;
    const OrientedRect yard{
        d.lot.point({0, (front + door) * 0.5f}), {d.lot.halfSize.x, (front - door) * 0.5f}, d.lot.heading};
    const auto c = yard.corners();
    bl::MeshBuilder& g = chunks.at(yard.center).markings;
    g.setColor(palette::kSidewalk);
    const float y = kSidewalkHeight + kPaint;
    g.addQuad(at(c[0], y), at(c[1], y), at(c[2], y), at(c[3], y), {0, 1, 0});
  }
  for (const Destination& d : m.destinations) {
    if (!d.hasFuelBay) continue;
    // This fills the hole cut from the slabs above, flush with the carriageway.
    bl::MeshBuilder& b = chunks.at(d.forecourt.center).ground;
    const auto c = d.forecourt.corners();
    b.setColor(palette::kAsphalt);
    b.addQuad(at(c[0], kRoadHeight), at(c[1], kRoadHeight), at(c[2], kRoadHeight), at(c[3], kRoadHeight),
              {0, 1, 0});
  }
  for (const Park& p : m.parks) {
    CityChunk& c = chunks.at(m.blocks[p.block].rect().center);
    bl::MeshBuilder& paint = c.markings;
    paint.setColor(palette::kPath);
    for (const auto& s : p.paths) {
      const Vec2 u = bl::normalized(s[1] - s[0]);
      stripQuad(paint, s[0], u, 0, bl::length(s[1] - s[0]), -kParkPathWidth * 0.5f, kParkPathWidth * 0.5f,
                kSidewalkHeight + kPaint);
    }
    if (p.hasPond) {
      // The pond sits 8 mm above the path paint (0.02 against 0.012), so it covers any path that
      // runs under it.
      const auto pc = p.pond.corners();
      paint.setColor(palette::kWater);
      paint.addQuad(at(pc[0], kSidewalkHeight + 0.02f), at(pc[1], kSidewalkHeight + 0.02f),
                    at(pc[2], kSidewalkHeight + 0.02f), at(pc[3], kSidewalkHeight + 0.02f), {0, 1, 0});
    }
  }
}

// Returns null for an edge without a bridge. The pointer leads into the model and lasts only as
// long as it does. The first match wins, so one deck per edge is all that roads() can cut out.
const BridgeDeck* deckOf(const CityModel& m, int edge) {
  for (const BridgeDeck& d : m.landmarks.bridges) {
    if (d.edge == edge) return &d;
  }
  return nullptr;
}

// Where along the edge the bridge deck lies.
Range deckRange(const CityModel& m, const BridgeDeck& d) {
  // Projects the deck's centre onto the edge; the deck is taken to lie along it, with halfSize.y
  // as half its length. A centre 60 m along with a half length of 20 gives 40..80.
  const Vec2 u = m.graph().direction(d.edge), a = m.graph().start(d.edge);
  const float mid = bl::dot(d.deck.center - a, u);
  return {mid - d.deck.halfSize.y, mid + d.deck.halfSize.y};
}

void dashes(bl::MeshBuilder& b, Vec2 a, Vec2 u, float t0, float t1, float lateral) {
  // The first dash starts half a gap in and they repeat every 9 m; one that would reach t1 is left
  // out. From 0 to 30 the dashes are 3..6, 12..15 and 21..24, and a stretch of 6 m or less gets
  // none.
  for (float t = t0 + kDashGap * 0.5f; t + kDash < t1; t += kDash + kDashGap) {
    stripQuad(b, a, u, t, t + kDash, lateral - kLineWidth * 0.5f, lateral + kLineWidth * 0.5f,
              kRoadHeight + kPaint);
  }
}

// The border line is the middle of the stripe, so the paint is 0.3 m wide and half of it lies
// outside the bay. The builder is left set to yellow.
void bayOutline(bl::MeshBuilder& b, const OrientedRect& r, float y) {
  b.setColor(palette::kMarkingYellow);
  const auto c = r.corners();
  for (int k = 0; k < 4; ++k) {
    const Vec2 p = c[k], q = c[(k + 1) % 4];
    const Vec2 u = bl::normalized(q - p);
    stripQuad(b, p, u, 0, bl::length(q - p), -kLineWidth, kLineWidth, y);
  }
}

void roads(const CityModel& m, CityChunks& chunks) {
  const StreetGraph& g = m.graph();
  for (size_t e = 0; e < g.edges().size(); ++e) {
    const int edge = static_cast<int>(e);
    const StreetEdge& se = g.edge(edge);
    const RoadProfile& p = g.profile(edge);
    const Vec2 a = g.start(edge), u = g.direction(edge);
    const float len = g.length(edge);
    // Both are distances from the edge's start: with a length of 100 and a setback of 8 at the far
    // end, sb is 92. Walks, medians, verges and dashes stop at these, while the carriageway itself
    // runs on to the nodes so that junctions are paved.
    const float sa = m.lanes.setback(se.a, edge), sb = len - m.lanes.setback(se.b, edge);
    const float ch = p.carriageHalfWidth();
    const BridgeDeck* deck = deckOf(m, edge);
    std::vector<Range> deckHole;
    // The deck's stretch is left open here for the bridge's own geometry. This includes the bomb
    // bridge, which bridgeDecks() leaves out too.
    if (deck) deckHole.push_back(deckRange(m, *deck));
    CityChunk& c = chunks.at(a + u * (len * 0.5f));
    // Carriageways run past bends so that the outer corner is paved.
    const float ea = g.degree(se.a) == 2 ? -ch : 0.0f, eb = g.degree(se.b) == 2 ? len + ch : len;
    // An alley is paved over its whole corridor, not just its carriageway.
    const float paveHalf = se.kind == RoadKind::Alley ? p.corridorHalfWidth() : ch;
    bl::MeshBuilder& surface = se.cobbled ? c.rough : c.ground;
    surface.setColor(se.cobbled ? palette::kCobbles : palette::kAsphalt);
    for (const Range& r : subtract({ea, eb}, deckHole))
      stripQuad(surface, a, u, r.from, r.to, -paveHalf, paveHalf, kRoadHeight);

    if (p.median > 0) {
      // The median ends at the setbacks, which keeps the junction open for crossing traffic.
      for (const Range& r : subtract({sa, sb}, deckHole)) {
        c.ground.setColor(palette::kMedian);
        stripQuad(c.ground, a, u, r.from, r.to, -p.median * 0.5f, p.median * 0.5f, kSidewalkHeight);
        c.ground.setColor(palette::kKerb);
        strip(c.ground, a, u, r.from, r.to, -p.median * 0.5f, kRoadHeight, kSidewalkHeight, -1);
        strip(c.ground, a, u, r.from, r.to, p.median * 0.5f, kRoadHeight, kSidewalkHeight, 1);
      }
    }
    for (int side : {1, -1}) {
      const float s = static_cast<float>(side);
      // `full` collects stretches with no walk at all: the deck and the lay-bys that use up the
      // sidewalk. `partial` collects shallower lay-bys, where a narrower walk remains behind; its
      // entries pair by index with partialDepth, so the two must be filled together.
      std::vector<Range> full = deckHole, partial;
      std::vector<float> partialDepth;
      for (const LayBy& l : m.layBys) {
        if (l.edge != edge || l.side != side) continue;
        c.ground.setColor(palette::kAsphalt);
        // The lower lateral value comes first on either side: with a carriage half width of 4 and
        // a depth of 2.5, the right side gives 4..6.5 and the left -6.5..-4.
        const float l0 = s > 0 ? ch : -ch - l.depth, l1 = s > 0 ? ch + l.depth : -ch;
        stripQuad(c.ground, a, u, l.from, l.to, l0, l1, kRoadHeight);
        if (p.sidewalk > 0) {
          // The kerb turns in at each end of the lay-by, down to its asphalt.
          c.ground.setColor(palette::kKerb);
          // The end face goes no deeper than the sidewalk, as there is no raised walk beyond it to
          // close off.
          const float inner = s * ch, outer = s * (ch + std::min(l.depth, p.sidewalk));
          for (const auto& [t, facing] : {std::pair{l.from, 1.0f}, std::pair{l.to, -1.0f}}) {
            // An end at or past a setback has no straight walk beside it, so there is no cut to
            // close.
            if (t <= sa || t >= sb) continue;
            const Vec2 r = rightOf(u);
            const Vec2 p0 = a + u * t + r * inner, p1 = a + u * t + r * outer;
            c.ground.addQuad(at(p0, kRoadHeight), at(p0, kSidewalkHeight), at(p1, kSidewalkHeight),
                             at(p1, kRoadHeight), at(u * facing, 0));
          }
        }
        // With a 3 m sidewalk, a lay-by 2 m deep leaves a 1 m walk behind it, and one 3 m deep
        // leaves none.
        if (l.depth >= p.sidewalk) {
          full.push_back({l.from, l.to});
        } else {
          partial.push_back({l.from, l.to});
          partialDepth.push_back(l.depth);
        }
      }
      if (p.verge > 0 && se.kind != RoadKind::Alley) {
        c.ground.setColor(palette::kVerge);
        const Vec2 r = rightOf(u) * s;
        for (const Range& span : subtract({sa, sb}, deckHole)) {
          // The verge slopes from road height at the carriageway to grass height at its outer
          // edge, closing the step between them. Its normal is still straight up, so it is lit
          // like flat ground.
          const Vec2 p0 = a + u * span.from, p1 = a + u * span.to;
          c.ground.addQuad(at(p0 + r * ch, kRoadHeight), at(p1 + r * ch, kRoadHeight),
                           at(p1 + r * (ch + p.verge), kGrassHeight),
                           at(p0 + r * (ch + p.verge), kGrassHeight), {0, 1, 0});
        }
      }
      if (p.sidewalk <= 0) continue;
      auto walk = [&](Range r, float inner) {
        c.ground.setColor(palette::kSidewalk);
        // On the left side the signed offsets run outwards as -4 to -7, so they are put in order
        // for the top quad. The vertical faces keep the signed values, since l0 must stay the kerb
        // on the road side.
        const float l0 = s * inner, l1 = s * (ch + p.sidewalk);
        stripQuad(c.ground, a, u, r.from, r.to, std::min(l0, l1), std::max(l0, l1), kSidewalkHeight);
        c.ground.setColor(palette::kKerb);
        strip(c.ground, a, u, r.from, r.to, l0, kRoadHeight, kSidewalkHeight, -s);
        // The back edge, down to open ground where no block stands behind the walk.
        strip(c.ground, a, u, r.from, r.to, l1, kGrassHeight, kSidewalkHeight, s);
      };
      std::vector<Range> holes = full;
      holes.insert(holes.end(), partial.begin(), partial.end());
      for (const Range& r : subtract({sa, sb}, holes)) walk(r, ch);
      // A deck or a full-depth lay-by takes precedence where it overlaps a shallow one. What is
      // left gets its kerb at the back of the lay-by instead of at the carriageway.
      for (size_t k = 0; k < partial.size(); ++k) {
        for (const Range& r : subtract(partial[k], full)) walk(r, ch + partialDepth[k]);
      }
    }

    // Paint.
    bl::MeshBuilder& paint = c.markings;
    paint.setColor(palette::kMarkingWhite);
    if (p.median <= 0 && p.lanesPerDirection == 1 && se.kind != RoadKind::Alley) {
      paint.setColor(se.kind == RoadKind::Country ? palette::kMarkingYellow : palette::kMarkingWhite);
      dashes(paint, a, u, sa, sb, 0);
    }
    if (p.lanesPerDirection > 1) {
      // One divider per direction, a lane's width out from the median: with a 2 m median and 3.5 m
      // lanes it lies 4.5 m from the centre. The paint is still white, because the branch that may
      // set yellow needs exactly one lane per direction.
      for (float s : {1.0f, -1.0f}) dashes(paint, a, u, sa, sb, s * (p.median * 0.5f + p.laneWidth));
    }
  }
}

void junctionCorners(const CityModel& m, CityChunks& chunks) {
  const StreetGraph& g = m.graph();
  for (size_t n = 0; n < g.nodes().size(); ++n) {
    const int node = static_cast<int>(n);
    // A dead end has no second arm to join up with. The walks of roads() stop at the setbacks, and
    // this function fills the corner between each pair of neighbouring arms.
    if (g.degree(node) < 2) continue;
    const Vec2 o = g.node(node).position;
    struct Arm {
      int edge;
      Vec2 u;
      float heading;
    };
    std::vector<Arm> arms;
    for (int e : g.node(node).edges) {
      // Edge directions run from a to b, so they are turned round where needed to point away from
      // this node.
      const Vec2 u = g.edge(e).a == node ? g.direction(e) : -g.direction(e);
      arms.push_back({e, u, headingOf(u)});
    }
    // Sorted by heading, arms next to each other in the list have no street between them, and the
    // modulo below joins the last to the first.
    std::sort(arms.begin(), arms.end(), [](const Arm& x, const Arm& y) { return x.heading < y.heading; });
    CityChunk& c = chunks.at(o);
    for (size_t k = 0; k < arms.size(); ++k) {
      const Arm& a1 = arms[k];
      const Arm& a2 = arms[(k + 1) % arms.size()];
      const RoadProfile& p1 = g.profile(a1.edge);
      const RoadProfile& p2 = g.profile(a2.edge);
      // One arm with a walk is enough. For the arm without one, its outer point falls on its kerb
      // point and is dropped below.
      if (p1.sidewalk <= 0 && p2.sidewalk <= 0) continue;
      float sweep = a2.heading - a1.heading;
      // This handles the pair that wraps past north: headings 270 and 0 give -270, which becomes
      // 90.
      if (sweep <= 0) sweep += 360;
      // The right side of the first arm and the left side of the second are the two that face each
      // other across the corner.
      const Vec2 r1 = rightOf(a1.u), l2 = -rightOf(a2.u);
      const float ch1 = p1.carriageHalfWidth(), ch2 = p2.carriageHalfWidth();
      const float s1 = m.lanes.setback(node, a1.edge), s2 = m.lanes.setback(node, a2.edge);
      const Vec2 P1 = o + a1.u * s1 + r1 * ch1, P1o = o + a1.u * s1 + r1 * (ch1 + p1.sidewalk);
      const Vec2 P2 = o + a2.u * s2 + l2 * ch2, P2o = o + a2.u * s2 + l2 * (ch2 + p2.sidewalk);
      std::vector<Vec2> outline;
      // For arms nearly in line the kerb lines are close to parallel and would meet far away or
      // nowhere, so the two walk ends are joined directly.
      if (std::fabs(sweep - 180) < 10) {
        outline = {P1, P1o, P2o, P2};
      } else {
        // Where the kerb lines (and the back edges of the walks) of the two arms meet.
        auto meet = [&](float off1, float off2) {
          const Vec2 q1 = o + r1 * off1, q2 = o + l2 * off2;
          // Solves q1 + a1.u * t for the point on the second line. For arms going north and east
          // with offsets 4 and 3, the lines x = 4 and y = 3 meet at (4, 3), so t is 3. A
          // denominator near zero means parallel lines, and the midpoint stands in to avoid
          // dividing by it.
          const float den = bl::cross(a1.u, a2.u);
          if (std::fabs(den) < 1e-4f) return (q1 + q2) * 0.5f;
          const float t = bl::cross(q2 - q1, a2.u) / den;
          return q1 + a1.u * t;
        };
        outline = {meet(ch1, ch2), P1, P1o, meet(ch1 + p1.sidewalk, ch2 + p2.sidewalk), P2o, P2};
      }
      // Walks of equal width meet in a square: drop the corners that coincide.
      std::vector<Vec2> corners;
      for (Vec2 q : outline) {
        if (corners.empty() || bl::length(q - corners.back()) > 0.01f) corners.push_back(q);
      }
      // The loop compares only with the previous corner, but the outline is closed, so the last
      // one must be checked against the first as well.
      if (corners.size() > 1 && bl::length(corners.front() - corners.back()) <= 0.01f) corners.pop_back();
      if (corners.size() < 3) continue;
      c.ground.setColor(palette::kSidewalk);
      // The corners are already plan positions in the world, so the origin adds only the height.
      c.ground.addExtrusion(corners, {0, kRoadHeight, 0}, {1, 0, 0}, {0, 0, 1},
                            {0, kSidewalkHeight - kRoadHeight, 0}, true);
    }
  }
}

void junctionPaint(const CityModel& m, CityChunks& chunks) {
  const StreetGraph& g = m.graph();
  for (const Junction& j : m.junctions) {
    bl::MeshBuilder& paint = chunks.at(j.center).markings;
    paint.setColor(palette::kMarkingWhite);
    for (const JunctionApproach& a : j.approaches) {
      const Vec2 u = headingVector(a.heading);
      // The heading points towards the junction, so the line's front edge is at the stop line
      // centre and its 0.4 m depth lies on the side of the waiting traffic.
      stripQuad(paint, a.stopLineCenter, u, -kStopLineDepth, 0, -a.stopLineHalfWidth, a.stopLineHalfWidth,
                kRoadHeight + kPaint);
      if (!j.signalled) continue;
      // A zebra crossing between the stop line and the junction.
      const RoadProfile& p = g.profile(a.edge);
      // Steps left from the middle of the approach's lanes to the middle of the road. With a half
      // width of 3.5 and a 2 m median that is 4.5 m, and the stripes can then span both
      // directions.
      const Vec2 base = a.stopLineCenter - rightOf(u) * (a.stopLineHalfWidth + p.median * 0.5f);
      // With a carriage half width of 4, the stripes start at -3.5, -2.5 and so on up to 3.5:
      // eight of them, the last ending at the kerb.
      for (float l = -p.carriageHalfWidth() + 0.5f; l < p.carriageHalfWidth() - 0.3f; l += 1.0f) {
        stripQuad(paint, base, u, 0.6f, 3.4f, l, l + 0.5f, kRoadHeight + kPaint);
      }
    }
  }
  for (const Destination& d : m.destinations) {
    bayOutline(chunks.at(d.bay.area.center).markings, d.bay.area, kRoadHeight + kPaint);
    if (d.hasFuelBay)
      bayOutline(chunks.at(d.fuelBay.area.center).markings, d.fuelBay.area, kRoadHeight + kPaint);
  }
  bayOutline(chunks.at(m.landmarks.prison.bay.area.center).markings, m.landmarks.prison.bay.area,
             kRoadHeight + kPaint);
  bayOutline(chunks.at(m.landmarks.farm.bay.area.center).markings, m.landmarks.farm.bay.area,
             kRoadHeight + kPaint);
}

void bridgeDecks(const CityModel& m, CityChunks& chunks) {
  const StreetGraph& g = m.graph();
  const River& river = m.landmarks.river;
  for (const BridgeDeck& d : m.landmarks.bridges) {
    // The bomb bridge is built apart from the chunks as loose bodies, so a deck merged in here
    // would stay behind when it breaks.
    if (d.bomb) continue;
    bl::MeshBuilder& b = chunks.at(d.deck.center).ground;
    const RoadProfile& p = g.profile(d.edge);
    // The origin is the deck's centre, not the edge's start, so distances run from -hl to hl.
    const Vec2 u = d.deck.along(), a = d.deck.center;
    const float hl = d.deck.halfSize.y, hw = d.deck.halfSize.x, ch = p.carriageHalfWidth();
    b.setColor(palette::kAsphalt);
    stripQuad(b, a, u, -hl, hl, -ch, ch, kRoadHeight);
    b.setColor(p.sidewalk > 0 ? palette::kSidewalk : palette::kBridge);
    // Without a sidewalk the side strips lie level with the road, and the inner kerb faces below
    // are left out as there is no step.
    const float walkTop = p.sidewalk > 0 ? kSidewalkHeight : kRoadHeight;
    stripQuad(b, a, u, -hl, hl, ch, hw, walkTop);
    stripQuad(b, a, u, -hl, hl, -hw, -ch, walkTop);
    b.setColor(palette::kBridge);
    if (p.median > 0) stripQuad(b, a, u, -hl, hl, -p.median * 0.5f, p.median * 0.5f, kSidewalkHeight);
    for (float s : {1.0f, -1.0f}) {
      strip(b, a, u, -hl, hl, s * hw, kRoadHeight - d.thickness, walkTop, s);
      if (walkTop > kRoadHeight) strip(b, a, u, -hl, hl, s * ch, kRoadHeight, walkTop, -s);
    }
    b.setColor(palette::kBridge);
    // The underside closes the slab for views from the river.
    const Vec3 bottomCenter{a.x, kRoadHeight - d.thickness, a.y};
    b.addQuad(bottomCenter + at(u * hl + rightOf(u) * hw, 0), bottomCenter + at(u * hl - rightOf(u) * hw, 0),
              bottomCenter + at(-u * hl - rightOf(u) * hw, 0),
              bottomCenter + at(-u * hl + rightOf(u) * hw, 0), {0, -1, 0});
    b.setColor(palette::kRailing);
    for (float s : {1.0f, -1.0f}) {
      // The box is 0.3 m wide and centred 0.15 m in, so its outer face is flush with the deck's
      // edge.
      const Vec2 rail = a + rightOf(u) * (s * (hw - 0.15f));
      b.setTransform(bl::Mat4::trs({rail.x, walkTop + kParapetHeight * 0.5f, rail.y},
                                   bl::fromEuler(0, d.deck.heading, 0), Vec3::one()));
      b.addBox({0, 0, 0}, {0.3f, kParapetHeight, 2 * hl});
      // The chunk's builder is shared, so a transform left in place would shift all that is added
      // after it.
      b.setTransform(bl::Mat4::identity());
    }
    b.setColor(palette::kBridge);
    for (Vec2 pier : d.piers) {
      b.setTransform(bl::Mat4::trs({pier.x, 0, pier.y}, bl::fromEuler(0, d.deck.heading, 0), Vec3::one()));
      // The pier spans from the river bed to the deck's underside: with the bed at -6 and the
      // underside at -1 it is 5 m high and centred at -3.5. It stops 1 m short of the deck on each
      // side.
      addOpenBox(b, {0, (river.bedLevel + kRoadHeight - d.thickness) * 0.5f, 0},
                 {2 * hw - 2, kRoadHeight - d.thickness - river.bedLevel, 2.0f});
      b.setTransform(bl::Mat4::identity());
    }
  }
}

}  // namespace

// Tells just two heights apart: that of the sidewalk on a block or walk, and that of the grass
// elsewhere. Blocks come first, edges included, so a point on one needs no street lookup.
float groundHeightAt(const CityModel& m, const StreetIndex& streets, Vec2 p) {
  for (const Block& b : m.blocks) {
    if (p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y) return kSidewalkHeight;
  }
  const StreetGraph& g = m.graph();
  std::vector<int> near;
  streets.edgesNear(p, 20, near);
  for (int e : near) {
    const RoadProfile& prof = g.profile(e);
    if (prof.sidewalk <= 0) continue;
    const float d = distancePointSegment(p, g.start(e), g.end(e));
    // The walk is the band between carriageway and corridor edge: with half widths of 4 and 7, a
    // point 5 m from the centre line is on it and one at 3 m is not.
    if (d <= prof.corridorHalfWidth() && d >= prof.carriageHalfWidth()) return kSidewalkHeight;
  }
  return kGrassHeight;
}

// The passes fit together like pieces: roads() leaves gaps at junctions and decks that the later
// ones fill, so leaving one out opens holes in the ground.
void buildCitySurface(const CityModel& m, CityChunks& chunks) {
  groundAndRiver(m, chunks);
  blocks(m, chunks);
  roads(m, chunks);
  junctionCorners(m, chunks);
  junctionPaint(m, chunks);
  bridgeDecks(m, chunks);
}

}  // namespace busline
