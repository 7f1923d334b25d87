#pragma once
// Paints sprite pictures in code from shapes given as signed distances (px,
// negative inside), edge-smoothed, each laid over what is there. Rows go from
// the bottom up, as in textures.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/render/texture.h"

namespace bl {

class Font;

using Shape = std::function<float(Vec2)>;

namespace sdf {
float circle(Vec2 p, Vec2 centre, float radius);
float roundBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
float segment(Vec2 p, Vec2 a, Vec2 b, float halfThickness);
float ring(Vec2 p, Vec2 centre, float radius, float halfThickness);
// A convex or concave polygon, corners in order.
float polygon(Vec2 p, const std::vector<Vec2>& corners);
float star(Vec2 p, Vec2 centre, float outer, float inner, int points);
}  // namespace sdf

class SpritePainter {
 public:
  SpritePainter(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void fill(const Shape& shape, Color color);
  // Text centred on `centre`, its capitals `pixelSize` * 0.73 high.
  void text(const Font& font, std::string_view text, Vec2 centre, float pixelSize, Color color);
  Color pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Copies the picture into an RGBA8 texture with its bottom-left at (x, y).
  void copyInto(Texture& texture, int x, int y) const;

 private:
  void blend(int x, int y, Color color, float coverage);
  int width_, height_;
  std::vector<Color> pixels_;
};

}  // namespace bl
