/*
 * Paints the city into a square texture, from the ground up: grass, water, blocks, ponds,
 * buildings, streets, then icons. Nothing is blended or depth-sorted, so a later shape replaces
 * what lies under it and the drawing order decides what stays visible. The scale and origin are
 * worked out first, because Canvas converts plan metres to pixels through them, and the same
 * projection is returned with the picture.
 */
#include "content/city/city_map.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_palette.h"

namespace busline {

using bl::Color32;
using bl::Vec2;

namespace {

// Rasterises shapes given in plan metres. It keeps references to the texture and the map, so both
// must outlive it.
class Canvas {
 public:
  Canvas(bl::Texture& t, const CityMap& map) : t_(t), map_(map) {}

  void rect(Vec2 mn, Vec2 mx, Color32 c) {
    const Vec2 a = map_.toPixel(mn), b = map_.toPixel(mx);
    // Rounding outwards covers partly touched pixels: an edge pair at 10.2 and 12.7 fills columns
    // 10 to 13. Clamping to the texture leaves an empty loop for a rectangle wholly outside.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x))));
    const int x1 = std::min(t_.width() - 1, static_cast<int>(std::ceil(std::max(a.x, b.x))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y))));
    const int y1 = std::min(t_.height() - 1, static_cast<int>(std::ceil(std::max(a.y, b.y))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) t_.setPixel(x, y, c);
    }
  }
  void orientedRect(const OrientedRect& r, Color32 c) {
    // The upright box round the corners limits which pixels are visited; contains then decides for
    // each one, so the cost follows the box and not the whole texture.
    const auto corners = r.corners();
    Vec2 mn = corners[0], mx = corners[0];
    for (Vec2 p : corners) mn = bl::min(mn, p), mx = bl::max(mx, p);
    const Vec2 a = map_.toPixel(mn), b = map_.toPixel(mx);
    for (int y = std::max(0, static_cast<int>(a.y));
         y <= std::min(t_.height() - 1, static_cast<int>(b.y) + 1); ++y) {
      for (int x = std::max(0, static_cast<int>(a.x));
           x <= std::min(t_.width() - 1, static_cast<int>(b.x) + 1); ++x) {
        // The inverse of toPixel, taken at the pixel's centre, hence the half.
        const Vec2 w = map_.worldMin +
                       Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} * map_.metresPerPixel;
        if (r.contains(w)) t_.setPixel(x, y, c);
      }
    }
  }
  // A thick line: every pixel within `halfWidth` metres of the segment.
  void line(Vec2 p, Vec2 q, float halfWidth, Color32 c) {
    // A line is at least 1.2 pixels wide, so a thin one cannot slip between pixel centres and
    // break up. At 2 m per pixel, a half width of 1 m becomes 1.2 m.
    const float hw = std::max(halfWidth, map_.metresPerPixel * 0.6f);
    const Vec2 a = map_.toPixel(bl::min(p, q) - Vec2{hw, hw}), b = map_.toPixel(bl::max(p, q) + Vec2{hw, hw});
    for (int y = std::max(0, static_cast<int>(a.y));
         y <= std::min(t_.height() - 1, static_cast<int>(b.y) + 1); ++y) {
      for (int x = std::max(0, static_cast<int>(a.x));
           x <= std::min(t_.width() - 1, static_cast<int>(b.x) + 1); ++x) {
        const Vec2 w = map_.worldMin +
                       Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} * map_.metresPerPixel;
        if (distancePointSegment(w, p, q) <= hw) t_.setPixel(x, y, c);
      }
    }
  }
  // A square icon with a white rim, a few pixels wide whatever the scale.
  void icon(Vec2 at, Color32 c, int halfPixels = 5) {
    const Vec2 px = map_.toPixel(at);
    const int cx = static_cast<int>(px.x), cy = static_cast<int>(px.y);
    for (int y = cy - halfPixels; y <= cy + halfPixels; ++y) {
      for (int x = cx - halfPixels; x <= cx + halfPixels; ++x) {
        // The outermost ring is the rim: with halfPixels 5 the icon is 11 pixels across, of which
        // the inner 9 take the colour.
        const bool rim = std::abs(x - cx) == halfPixels || std::abs(y - cy) == halfPixels;
        t_.setPixel(x, y, rim ? Color32{255, 255, 255, 255} : c);
      }
    }
  }

 private:
  bl::Texture& t_;
  const CityMap& map_;
};

Color32 c32(bl::Color c) {
  return bl::toColor32(c);
}

}  // namespace

CityMap drawCityMap(const CityModel& m, int size) {
  CityMap map;
  const Vec2 span = m.extentMax - m.extentMin;
  // The longer side sets the scale and the shorter one is padded equally at both ends. An extent
  // of 1000 by 800 m at 500 pixels gives 2 m per pixel and 100 m of grass beyond each end of the
  // short side.
  const float side = std::max(span.x, span.y);
  map.metresPerPixel = side / static_cast<float>(size);
  map.worldMin = (m.extentMin + m.extentMax) * 0.5f - Vec2{side, side} * 0.5f;
  map.texture = bl::Texture::create(size, size, bl::TextureFormat::RGBA8);
  // Without clamping, sampling at the border could bring in colours from the opposite edge.
  map.texture->wrap = bl::TextureWrap::Clamp;
  bl::Texture& t = *map.texture;
  t.fill(c32(palette::kGrass));
  Canvas canvas(t, map);

  const River& river = m.landmarks.river;
  canvas.rect({river.west, river.south}, {river.east, river.north}, c32(palette::kWater));
  for (const Block& b : m.blocks) {
    const bl::Color c = b.kind == BlockKind::Park     ? palette::kParkGrass
                        : b.kind == BlockKind::Prison ? palette::kYard
                                                      : palette::kLot;
    canvas.rect(b.min, b.max, c32(c));
  }
  for (const Park& p : m.parks) {
    if (p.hasPond) canvas.orientedRect(p.pond, c32(palette::kWater));
  }
  const Color32 buildingColor = c32(bl::lerp(palette::kLot, palette::kDarkMetal, 0.35f));
  for (const Building& b : m.buildings) canvas.orientedRect(b.footprint, buildingColor);
  const StreetGraph& g = m.graph();
  for (size_t e = 0; e < g.edges().size(); ++e) {
    const int id = static_cast<int>(e);
    const bool major = g.edge(id).kind == RoadKind::Avenue || g.edge(id).kind == RoadKind::Ring;
    const Color32 c = major ? Color32{250, 236, 170, 255} : Color32{250, 250, 250, 255};
    // Streets are drawn 1.4 times their carriageway width to stay readable at map scale: a half
    // width of 5 m is painted as 7 m.
    canvas.line(g.start(id), g.end(id), g.profile(id).carriageHalfWidth() * 1.4f, c);
  }
  for (const Destination& d : m.destinations) {
    // d.building indexes m.buildings, so the two lists must stay in step. Red marks a destination
    // with a fuel bay, blue the others.
    canvas.icon(m.buildings[d.building].footprint.center,
                d.hasFuelBay ? Color32{230, 60, 50, 255} : Color32{40, 110, 220, 255});
  }
  const Landmarks& lm = m.landmarks;
  canvas.icon(lm.prison.compound.center, Color32{90, 90, 90, 255}, 6);
  canvas.icon(lm.checkpoint.center, Color32{90, 110, 50, 255});
  canvas.icon(lm.farm.yard.center, Color32{170, 110, 50, 255});
  for (const BridgeDeck& b : lm.bridges) {
    // Only bridges flagged with a bomb get an icon, smaller than the rest at 9 pixels across.
    if (b.bomb) canvas.icon(b.deck.center, Color32{250, 150, 20, 255}, 4);
  }
  return map;
}

}  // namespace busline
