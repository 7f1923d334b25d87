/*
 * Turns headings into plan vectors and back, and answers containment, overlap and distance
 * questions about rotated rectangles and segments. The rectangle tests work by projecting onto the
 * rectangle's across and along axes, which derive from headingVector, so its convention governs
 * them all. distanceSegmentRect is built from the smaller tests here and relies on the order in
 * which corners returns its points.
 */
#include "content/city/city_geometry.h"

#include <algorithm>
#include <cmath>

namespace busline {

using bl::Vec2;

Vec2 headingVector(float headingDeg) {
  const float r = headingDeg * bl::kDeg2Rad;
  // Sine goes to x because headings start at north: 90 degrees gives (1, 0), east.
  return {std::sin(r), std::cos(r)};
}

float headingOf(Vec2 direction) {
  // The arguments are swapped from the usual y, x order to match headingVector. West, (-1, 0),
  // comes out as -90 and is lifted to 270.
  float h = std::atan2(direction.x, direction.y) * bl::kRad2Deg;
  return h < 0 ? h + 360.0f : h;
}

OrientedRect OrientedRect::axisAligned(Vec2 min, Vec2 max) {
  return {(min + max) * 0.5f, (max - min) * 0.5f, 0.0f};
}

Vec2 OrientedRect::toLocal(Vec2 p) const {
  const Vec2 d = p - center;
  return {bl::dot(d, across()), bl::dot(d, along())};
}

std::array<Vec2, 4> OrientedRect::corners() const {
  const Vec2 x = across() * halfSize.x, y = along() * halfSize.y;
  // The corners go round the outline, so neighbours in the array, and the last with the first,
  // share a side.
  return {center - x - y, center + x - y, center + x + y, center - x + y};
}

bool OrientedRect::contains(Vec2 p, float margin) const {
  // Most points asked about are far away: skip the rotation for them.
  const float reach = std::fabs(halfSize.x) + std::fabs(halfSize.y) + std::fabs(margin);
  const Vec2 d = p - center;
  if (std::fabs(d.x) > reach || std::fabs(d.y) > reach) return false;
  const Vec2 l = toLocal(p);
  return std::fabs(l.x) <= halfSize.x + margin && std::fabs(l.y) <= halfSize.y + margin;
}

namespace {

constexpr float kOverlapDepth = 1e-3f;  // m

// Half the projected width of r on a unit axis.
float radiusOn(const OrientedRect& r, Vec2 axis) {
  return std::fabs(bl::dot(r.across(), axis)) * r.halfSize.x +
         std::fabs(bl::dot(r.along(), axis)) * r.halfSize.y;
}

}  // namespace

bool overlaps(const OrientedRect& a, const OrientedRect& b) {
  const Vec2 axes[4] = {a.across(), a.along(), b.across(), b.along()};
  const Vec2 d = b.center - a.center;
  for (Vec2 axis : axes) {
    const float gap = std::fabs(bl::dot(d, axis)) - radiusOn(a, axis) - radiusOn(b, axis);
    // One axis without enough overlap proves the rectangles apart. Sharing 0.5 mm gives a gap of
    // -0.0005, which still counts as touching.
    if (gap > -kOverlapDepth) return false;
  }
  return true;
}

float distancePointSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = bl::dot(ab, ab);
  // Clamping keeps the nearest point on the segment; when both ends coincide, t = 0 avoids
  // dividing by zero and measures to a.
  const float t = len2 > 0 ? std::clamp(bl::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return bl::length(p - (a + ab * t));
}

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = bl::cross(b - a, c - a), d2 = bl::cross(b - a, d - a);
  const float d3 = bl::cross(d - c, a - c), d4 = bl::cross(d - c, b - c);
  // Each segment's ends must lie on different sides of the other's line. Collinear segments give
  // four zeros and so do not cross.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

float distanceSegmentRect(Vec2 a, Vec2 b, const OrientedRect& r) {
  // Needed before the side tests: a segment wholly inside crosses no side.
  if (r.contains(a) || r.contains(b)) return 0.0f;
  const auto c = r.corners();
  float best = std::min(distancePointSegment(a, c[0], c[1]), distancePointSegment(b, c[0], c[1]));
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = c[i], q = c[(i + 1) % 4];
    if (segmentsCross(a, b, p, q)) return 0.0f;
    best = std::min(
        {best, distancePointSegment(a, p, q), distancePointSegment(b, p, q), distancePointSegment(p, a, b)});
  }
  return best;
}

}  // namespace busline
