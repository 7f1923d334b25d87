#include "vehicle/cameras/camera_occluders.h"

#include <algorithm>
#include <cmath>

namespace busline {
namespace {

constexpr float kLargestRadius = 100;  // m

}  // namespace

void CameraOccluders::setSpheres(std::vector<OccluderSphere> spheres, float cellSize) {
  spheres_ = std::move(spheres);
  cellSize_ = std::max(cellSize, 1.0f);
  cells_.clear();
  for (size_t i = 0; i < spheres_.size(); ++i) {
    OccluderSphere& s = spheres_[i];
    // Nothing real is bigger than a block, and a broken sphere is dropped, not spread over the map.
    const bool sound = std::isfinite(s.center.x) && std::isfinite(s.center.y) && std::isfinite(s.center.z) &&
                       s.radius > 0 && s.radius < kLargestRadius;
    if (!sound) {
      s.radius = 0;
      continue;
    }
    // Each sphere goes into every cell its footprint overlaps, so a query needs only the cells
    // its own line crosses.
    for (int x = cellOf(s.center.x - s.radius); x <= cellOf(s.center.x + s.radius); ++x) {
      for (int z = cellOf(s.center.z - s.radius); z <= cellOf(s.center.z + s.radius); ++z) {
        cells_[cellKey(x, z)].push_back(static_cast<uint32_t>(i));
      }
    }
  }
}

void CameraOccluders::hide(int index) {
  if (index >= 0 && index < static_cast<int>(spheres_.size()))
    spheres_[static_cast<size_t>(index)].radius = 0;
}

int CameraOccluders::cellOf(float coordinate) const {
  // Clamped, so that a point far out of town (or not a number) still names a cell.
  const float cell = std::floor(coordinate / cellSize_);
  return cell > -1e9f ? static_cast<int>(std::min(cell, 1e9f)) : -1000000000;
}

bool CameraOccluders::sweep(bl::Vec3 from, bl::Vec3 to, float ballRadius, float& distance) const {
  const bl::Vec3 line = to - from;
  const float length = bl::length(line);
  if (spheres_.empty() || !(length >= 1e-4f)) return false;
  const bl::Vec3 dir = line / length;
  const float margin = std::max(ballRadius, 0.0f);
  float nearest = length;
  bool hit = false;
  auto test = [&](const OccluderSphere& s) {
    if (s.radius <= 0) return;  // hidden
    // The ball's centre against the sphere grown by the ball's radius.
    const float r = s.radius + margin;
    const bl::Vec3 rel = from - s.center;
    const float c = dot(rel, rel) - r * r;
    if (c <= 0) return;  // starts inside
    const float b = dot(rel, dir);
    if (b >= 0) return;  // heading away
    const float disc = b * b - c;
    if (disc < 0) return;
    const float t = -b - std::sqrt(disc);
    if (t < nearest) {
      nearest = t;
      hit = true;
    }
  };
  // Only the cells the line's footprint (grown by the ball) covers: a few for a camera line.
  const int x0 = cellOf(std::min(from.x, to.x) - margin), x1 = cellOf(std::max(from.x, to.x) + margin);
  const int z0 = cellOf(std::min(from.z, to.z) - margin), z1 = cellOf(std::max(from.z, to.z) + margin);
  const int64_t covered = (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1);
  if (covered > static_cast<int64_t>(cells_.size())) {
    for (const OccluderSphere& s : spheres_) test(s);  // a line longer than the town: look at all
  } else {
    for (int x = x0; x <= x1; ++x) {
      for (int z = z0; z <= z1; ++z) {
        const auto cell = cells_.find(cellKey(x, z));
        if (cell == cells_.end()) continue;
        for (uint32_t i : cell->second) test(spheres_[i]);
      }
    }
  }
  if (hit) distance = nearest;
  return hit;
}

}  // namespace busline
