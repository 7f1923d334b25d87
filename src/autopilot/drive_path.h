#pragma once
// A line to drive along, seen from above (Vec2 = world x, z), measured by its
// length from the first point. Past its end it carries on along its last
// segment, so a driver looking ahead of the last point still has a direction.
#include <vector>

#include "platform/math/vec.h"

namespace busline {

class DrivePath {
 public:
  DrivePath() = default;
  // Consecutive points closer than a decimetre are merged.
  explicit DrivePath(const std::vector<bl::Vec2>& points);

  // Fewer than two points: nothing to drive.
  bool empty() const { return points_.size() < 2; }
  float length() const { return along_.empty() ? 0 : along_.back(); }
  const std::vector<bl::Vec2>& points() const { return points_; }
  // Distance from the start of point i (m).
  float alongAt(size_t i) const { return along_[i]; }

  // The point `s` metres along; before the start it stays there, past the end it carries on.
  bl::Vec2 pointAt(float s) const;
  bl::Vec2 directionAt(float s) const;  // unit
  // The distance along of the path point nearest to `p`, searched between `from` and `to` only,
  // so that a route that comes back near itself keeps its place.
  float nearest(bl::Vec2 p, float from, float to) const;
  // Degrees the path turns between `s` and `s + window` (every bend counted as unsigned).
  float turnWithin(float s, float window) const;

 private:
  size_t segmentAt(float s) const;
  std::vector<bl::Vec2> points_;
  std::vector<float> along_;
};

}  // namespace busline
