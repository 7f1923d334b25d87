/*
 * Builds the flat shapes of UI images: partly filled rectangles as triangles, bordered ones as up
 * to nine quads, and rectangles fitted to a sprite's proportions. Fills take each vertex's texture
 * point from its place in the whole rectangle, so a part shows just its share of the picture. Y
 * grows upwards, and angles run anticlockwise from the right. The functions keep no state between
 * calls.
 */
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace bl {
namespace {

constexpr float kPi = 3.14159265358979f;

Vec2 uvAt(const Rect& rect, const Rect& uv, Vec2 p) {
  const float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
  const float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
  return {uv.x + u * uv.width, uv.y + v * uv.height};
}

void addRect(std::vector<UiTriangle>& out, const Rect& rect, const Rect& uv, const Rect& part) {
  const Vec2 a{part.x, part.y}, b{part.x, part.y + part.height}, c{part.x + part.width, part.y + part.height},
      d{part.x + part.width, part.y};
  auto v = [&](Vec2 p) { return UiVertex{p, uvAt(rect, uv, p)}; };
  out.push_back({v(a), v(b), v(c)});
  out.push_back({v(a), v(c), v(d)});
}

}  // namespace

// Keeps the part of a convex polygon left of the line, points on the line included. Each edge adds
// its first corner if kept, and its crossing if its ends lie on different sides: dp 3 and dq -1
// cross at t = 0.75. One end is then negative and the other not, so dp - dq is not zero.
std::vector<Vec2> clipLeftOf(const std::vector<Vec2>& polygon, Vec2 origin, Vec2 direction) {
  std::vector<Vec2> out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % n];
    const float dp = cross(direction, p - origin), dq = cross(direction, q - origin);
    if (dp >= 0) out.push_back(p);
    if ((dp >= 0) != (dq >= 0)) {
      const float t = dp / (dp - dq);
      out.push_back(p + (q - p) * t);
    }
  }
  return out;
}

namespace {

Vec2 direction(float degrees) {
  const float r = degrees * kPi / 180;
  return {std::cos(r), std::sin(r)};
}

// Centre, start angle (degrees) and full sweep of a radial fill.
struct Radial {
  Vec2 centre;
  float start;
  float range;
};

// For the 90 and 180 degree fills the table holds the middle of the sweep and the start backs off
// by half, so both directions cover the same range from opposite ends. Radial90 at origin 0 turns
// about the lower left corner, starting at 45 - 45 = 0 anticlockwise or 45 + 45 = 90 clockwise. A
// full turn uses its table angle as the start.
Radial radialFor(const Rect& r, FillMethod method, int origin, bool clockwise) {
  const Vec2 lo = r.min(), hi = r.max(), mid = r.center();
  const float sign = clockwise ? -1.0f : 1.0f;
  if (method == FillMethod::Radial90) {
    static constexpr float inward[4] = {45, -45, -135, 135};
    const Vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    const int o = origin & 3;
    return {corners[o], inward[o] - sign * 45, 90};
  }
  if (method == FillMethod::Radial180) {
    static constexpr float inward[4] = {90, 0, -90, 180};
    const Vec2 edges[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
    const int o = origin & 3;
    return {edges[o], inward[o] - sign * 90, 180};
  }
  static constexpr float outward[4] = {-90, 180, 90, 0};
  return {mid, outward[origin & 3], 360};
}

}  // namespace

std::vector<UiTriangle> fillTriangles(const Rect& rect, const Rect& uv, FillMethod method, int origin, float amount,
                                      bool clockwise) {
  std::vector<UiTriangle> out;
  const float f = std::clamp(amount, 0.0f, 1.0f);
  if (f <= 0 || rect.width <= 0 || rect.height <= 0) return out;
  if (method == FillMethod::Horizontal) {
    const float w = rect.width * f;
    // The lowest bit of origin picks the side the fill grows from: 0 the left, 1 the right.
    addRect(out, rect, uv, {(origin & 1) ? rect.x + rect.width - w : rect.x, rect.y, w, rect.height});
    return out;
  }
  if (method == FillMethod::Vertical) {
    const float h = rect.height * f;
    addRect(out, rect, uv, {rect.x, (origin & 1) ? rect.y + rect.height - h : rect.y, rect.width, h});
    return out;
  }
  if (f >= 1) {
    addRect(out, rect, uv, rect);
    return out;
  }
  const Radial radial = radialFor(rect, method, origin, clockwise);
  // Clockwise sweeps are negative: 0.6 of 360 gives -216, cut into ceil(2.4) = 3 wedges of 72
  // degrees.
  const float sweep = radial.range * f * (clockwise ? -1.0f : 1.0f);
  // Wedges of at most 90 degrees are convex: clip the rectangle by both sides of each.
  const int pieces = static_cast<int>(std::ceil(std::abs(sweep) / 90.0f));
  const std::vector<Vec2> box{rect.min(), {rect.x, rect.y + rect.height}, rect.max(), {rect.x + rect.width, rect.y}};
  for (int i = 0; i < pieces; ++i) {
    float a0 = radial.start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
    float a1 = radial.start + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
    // The wedge lies left of a0 and right of a1, so the lower angle must come first. Reversing the
    // direction of a1 turns its right side into a left one for the clip.
    if (a1 < a0) std::swap(a0, a1);
    std::vector<Vec2> wedge = clipLeftOf(box, radial.centre, direction(a0));
    wedge = clipLeftOf(wedge, radial.centre, -direction(a1));
    if (wedge.size() < 3) continue;
    auto v = [&](Vec2 p) { return UiVertex{p, uvAt(rect, uv, p)}; };
    for (size_t k = 1; k + 1 < wedge.size(); ++k) out.push_back({v(wedge[0]), v(wedge[k]), v(wedge[k + 1])});
  }
  return out;
}

// Borders are left, bottom, right, top. With 30 and 30 in a width of 40 the scale is 2/3, giving
// two sides 20 wide and no middle. The texture borders are not scaled, so a shrunk corner still
// shows its whole picture, squeezed.
std::vector<UiQuad> slicedQuads(const Rect& rect, const Rect& uv, Vec4 border, Vec4 uvBorder) {
  std::vector<UiQuad> out;
  if (rect.width <= 0 || rect.height <= 0) return out;
  // Borders that do not fit shrink together, keeping their proportions.
  const float sx = border.x + border.z > rect.width ? rect.width / (border.x + border.z) : 1.0f;
  const float sy = border.y + border.w > rect.height ? rect.height / (border.y + border.w) : 1.0f;
  const float xs[4] = {rect.x, rect.x + border.x * sx, rect.x + rect.width - border.z * sx, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + border.y * sy, rect.y + rect.height - border.w * sy, rect.y + rect.height};
  const float us[4] = {uv.x, uv.x + uvBorder.x, uv.x + uv.width - uvBorder.z, uv.x + uv.width};
  const float vs[4] = {uv.y, uv.y + uvBorder.y, uv.y + uv.height - uvBorder.w, uv.y + uv.height};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (part.width <= 0 || part.height <= 0) continue;
      out.push_back({part, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}});
    }
  }
  return out;
}

// One side shrinks and pivot shares out the gap: a 200 by 100 sprite in a 100 by 100 rectangle
// gets height 50, and pivot.y 0.5 leaves 25 below it. An empty sprite or rectangle returns rect
// unchanged.
Rect fitAspect(const Rect& rect, Vec2 spriteSize, Vec2 pivot) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  const float spriteAspect = spriteSize.x / spriteSize.y, rectAspect = rect.width / rect.height;
  Rect out = rect;
  if (spriteAspect > rectAspect) {
    out.height = rect.width / spriteAspect;
    out.y = rect.y + (rect.height - out.height) * pivot.y;
  } else {
    out.width = rect.height * spriteAspect;
    out.x = rect.x + (rect.width - out.width) * pivot.x;
  }
  return out;
}

// A point is in a triangle unless it lies left of one edge and right of another. Zero counts as
// neither, so edges are included, and the winding does not matter.
bool covers(const std::vector<UiTriangle>& triangles, Vec2 p) {
  for (const UiTriangle& t : triangles) {
    const float d0 = cross(t[1].position - t[0].position, p - t[0].position);
    const float d1 = cross(t[2].position - t[1].position, p - t[1].position);
    const float d2 = cross(t[0].position - t[2].position, p - t[2].position);
    const bool anyNegative = d0 < 0 || d1 < 0 || d2 < 0, anyPositive = d0 > 0 || d1 > 0 || d2 > 0;
    if (!(anyNegative && anyPositive)) return true;
  }
  return false;
}

}  // namespace bl

