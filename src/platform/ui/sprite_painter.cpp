/*
 * Draws pictures into a pixel buffer from distance functions and font glyphs. fill() samples a
 * shape's signed distance and turns it into coverage, text() takes coverage from glyph bitmaps,
 * and both lay colour down through blend(). Later calls therefore cover earlier ones, and
 * copyInto() hands the result to a texture.
 */
#include "platform/ui/sprite_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"

namespace bl {

namespace sdf {

float circle(Vec2 p, Vec2 c, float r) { return length(p - c) - r; }

// d is measured from a box shrunk by r, and the final - r grows it back with round corners. With
// half size (10, 5), r 2 and a point 13 to the right of the centre, d is (5, -3) and the result is
// 5 - 2 = 3.
float roundBox(Vec2 p, Vec2 c, Vec2 h, float r) {
  const Vec2 d{std::abs(p.x - c.x) - h.x + r, std::abs(p.y - c.y) - h.y + r};
  const Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return length(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float h) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = dot(ba, ba);
  // The clamp keeps the nearest point between the ends, which rounds them. A segment of no length
  // acts as a circle.
  const float t = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return length(pa - ba * t) - h;
}

float ring(Vec2 p, Vec2 c, float r, float h) { return std::abs(length(p - c) - r) - h; }

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossed, so
// either winding works. It needs at least one corner, and neighbouring corners must differ because
// each edge's squared length is a divisor.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
    d = std::min(d, dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float star(Vec2 p, Vec2 c, float outer, float inner, int points) {
  std::vector<Vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and alternates outer and inner corners: 5 points give 10 corners, 36
    // degrees apart.
    const float a = 1.5707963f + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
    const float r = (i % 2) ? inner : outer;
    corners.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return polygon(p, corners);
}

}  // namespace sdf

SpritePainter::SpritePainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Color::clear()) {}

// Lays c over the pixel with colours not multiplied by alpha, hence the division by outA: half
// coverage on a clear pixel keeps c's colour at half its alpha. Callers must keep x and y inside
// the picture.
void SpritePainter::blend(int x, int y, Color c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  Color& d = pixels_[static_cast<size_t>(y) * width_ + x];
  const float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  auto mix = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / outA; };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA};
}

void SpritePainter::fill(const Shape& shape, Color color) {
  // Shapes never overstate their distance, so one sample at a tile's centre
  // tells whether the whole tile is outside (or inside) and can be skipped.
  constexpr int kTile = 8;                 // px
  // Half the diagonal of an 8 px tile is about 5.66, plus 0.5 for the edge makes 6.16. A larger
  // kTile needs a larger reach.
  constexpr float kReach = 6.2f;  // px: a tile's half diagonal plus the smoothed edge
  for (int ty = 0; ty < height_; ty += kTile) {
    for (int tx = 0; tx < width_; tx += kTile) {
      const float d = shape({static_cast<float>(tx + kTile / 2), static_cast<float>(ty + kTile / 2)});
      if (d > kReach) continue;
      const bool solid = d < -kReach;
      for (int y = ty; y < std::min(ty + kTile, height_); ++y) {
        for (int x = tx; x < std::min(tx + kTile, width_); ++x) {
          // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside, and is 0.5
          // on the edge itself.
          const float coverage = solid ? 1.0f
                                       : std::clamp(0.5f - shape({static_cast<float>(x) + 0.5f,
                                                                  static_cast<float>(y) + 0.5f}),
                                                    0.0f, 1.0f);
          blend(x, y, color, coverage);
        }
      }
    }
  }
}

void SpritePainter::text(const Font& font, std::string_view text, Vec2 centre, float pixelSize, Color color) {
  const std::vector<uint32_t> cps = decodeUtf8(text);
  // Measured with the same advances and kerning as the drawing loop below; the two must agree or
  // the text is off centre.
  float width = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    width += font.advance(cps[i], pixelSize);
    if (i + 1 < cps.size()) width += font.kerning(cps[i], cps[i + 1], pixelSize);
  }
  constexpr float kCapHeight = 0.73f;  // of the em, for DejaVu
  float pen = centre.x - width * 0.5f;
  // Only capital height counts for centring: at size 100 the baseline lies 36.5 px below the
  // centre.
  const float baseline = centre.y - pixelSize * kCapHeight * 0.5f;
  for (size_t i = 0; i < cps.size(); ++i) {
    const GlyphBitmap b = font.bitmap(cps[i], pixelSize);
    // Only the glyph's position is rounded; the pen keeps its fraction so that errors do not add
    // up along the line.
    const int left = static_cast<int>(std::lround(pen)) + b.left;
    const int topY = static_cast<int>(std::lround(baseline)) - b.top - 1;  // y up: the glyph's top row
    for (int row = 0; row < b.height; ++row) {
      for (int col = 0; col < b.width; ++col) {
        const int x = left + col, y = topY - row;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        blend(x, y, color, b.alpha[static_cast<size_t>(row) * b.width + col] / 255.0f);
      }
    }
    pen += font.advance(cps[i], pixelSize);
    if (i + 1 < cps.size()) pen += font.kerning(cps[i], cps[i + 1], pixelSize);
  }
}

// Writes every pixel, clear ones included, so what the texture held there is replaced, not
// blended.
void SpritePainter::copyInto(Texture& texture, int x0, int y0) const {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) texture.setPixel(x0 + x, y0 + y, toColor32(pixel(x, y)));
  }
}

}  // namespace bl
