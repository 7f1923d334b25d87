/*
 * Turns a list of points into a line that is addressed by metres travelled. Two parallel arrays
 * carry it: each kept point and its running distance from the start. Queries first find the
 * segment holding a distance, then work within it, so both arrays must stay equally long and the
 * distances rising.
 */
#include "autopilot/drive_path.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace busline {

using bl::Vec2;

namespace {
constexpr float kMergeDistance = 0.1f;  // m
}

DrivePath::DrivePath(const std::vector<Vec2>& points) {
  for (Vec2 p : points) {
    // The gap is measured from the last point kept, so closely spaced points still add up: of
    // points at 0, 0.06 and 0.12 m, the first and last stay.
    if (!points_.empty() && bl::distance(points_.back(), p) < kMergeDistance) continue;
    along_.push_back(points_.empty() ? 0 : along_.back() + bl::distance(points_.back(), p));
    points_.push_back(p);
  }
}

// Needs at least two points, or the subtraction below wraps round; callers check empty() first.
// With points at 0, 10 and 25 m, s = 10 gives segment 1, and s = 30 is held to segment 1 too.
size_t DrivePath::segmentAt(float s) const {
  // The segment [i, i + 1] holding s; the first or last one outside the path.
  auto it = std::upper_bound(along_.begin(), along_.end(), s);
  size_t i = it == along_.begin() ? 0 : static_cast<size_t>(it - along_.begin()) - 1;
  return std::min(i, points_.size() - 2);
}

Vec2 DrivePath::pointAt(float s) const {
  if (points_.empty()) return {};
  if (empty() || s <= 0) return points_.front();
  const size_t i = segmentAt(s);
  return points_[i] + directionAt(s) * (s - along_[i]);
}

Vec2 DrivePath::directionAt(float s) const {
  if (empty()) return {0, 1};
  const size_t i = segmentAt(std::max(s, 0.0f));
  return bl::normalized(points_[i + 1] - points_[i]);
}

float DrivePath::nearest(Vec2 p, float from, float to) const {
  if (empty()) return 0;
  from = std::clamp(from, 0.0f, length());
  to = std::clamp(to, from, length());
  float best = from;
  float bestDistance = bl::kInfinity;
  for (size_t i = segmentAt(from); i + 1 < points_.size() && along_[i] <= to; ++i) {
    const Vec2 a = points_[i];
    const Vec2 d = points_[i + 1] - a;
    const float segment = along_[i + 1] - along_[i];
    float t = segment > 0 ? bl::dot(p - a, d) / (segment * segment) : 0;
    const float s = std::clamp(along_[i] + std::clamp(t, 0.0f, 1.0f) * segment, from, to);
    const float distance = bl::distance(pointAt(s), p);
    // The strict comparison keeps the earliest place when two are equally near.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = s;
    }
  }
  return best;
}

float DrivePath::turnWithin(float s, float window) const {
  float turn = 0;
  for (size_t i = 1; i + 1 < points_.size(); ++i) {
    if (along_[i] < s) continue;
    if (along_[i] > s + window) break;
    const Vec2 in = bl::normalized(points_[i] - points_[i - 1]);
    const Vec2 out = bl::normalized(points_[i + 1] - points_[i]);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(bl::dot(in, out), -1.0f, 1.0f);
    turn += std::acos(cosine) * bl::kRad2Deg;
  }
  return turn;
}

}  // namespace busline
