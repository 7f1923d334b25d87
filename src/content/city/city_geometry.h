#pragma once
// Plan-view geometry of the city, seen from above: a Vec2 holds (world x, world z),
// x to the east and z to the north. Headings are degrees about the up axis,
// 0 facing north (+z) and 90 facing east (+x), as the engine's yaw.
#include <array>

#include "platform/math/vec.h"

namespace busline {

bl::Vec2 headingVector(float headingDeg);
float headingOf(bl::Vec2 direction);  // deg, 0..360
// A quarter turn clockwise seen from above: the right-hand side of a traveller facing `d`.
constexpr bl::Vec2 rightOf(bl::Vec2 d) {
  return {d.y, -d.x};
}

struct OrientedRect {
  bl::Vec2 center;
  bl::Vec2 halfSize;  // m: x across the heading, y along it
  float heading = 0;  // deg

  static OrientedRect axisAligned(bl::Vec2 min, bl::Vec2 max);
  bl::Vec2 along() const { return headingVector(heading); }
  bl::Vec2 across() const { return rightOf(along()); }
  // Plan position of a point given in the rectangle's own axes (x across, y along).
  bl::Vec2 point(bl::Vec2 local) const { return center + across() * local.x + along() * local.y; }
  bl::Vec2 toLocal(bl::Vec2 p) const;
  std::array<bl::Vec2, 4> corners() const;
  // A positive margin grows the rectangle before the test.
  bool contains(bl::Vec2 p, float margin = 0) const;
  OrientedRect grown(float margin) const { return {center, halfSize + bl::Vec2{margin, margin}, heading}; }
};

// True when the rectangles share area deeper than a millimetre: touching edges do not count,
// so a bay that meets a kerb line is not an overlap.
bool overlaps(const OrientedRect& a, const OrientedRect& b);
float distancePointSegment(bl::Vec2 p, bl::Vec2 a, bl::Vec2 b);
bool segmentsCross(bl::Vec2 a, bl::Vec2 b, bl::Vec2 c, bl::Vec2 d);
// 0 when the segment touches or crosses the rectangle.
float distanceSegmentRect(bl::Vec2 a, bl::Vec2 b, const OrientedRect& r);

}  // namespace busline
