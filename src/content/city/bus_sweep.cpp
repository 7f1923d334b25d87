#include "content/city/bus_sweep.h"

#include <algorithm>
#include <cmath>

namespace busline {

using bl::Vec2;

namespace {

constexpr float kStep = 0.5f;     // m of rear-axle travel between poses
constexpr float kRunOut = 16.0f;  // m driven straight on once the manoeuvre is done
constexpr float kRunIn = 12.0f;   // m driven along the incoming lane before a turn

// Follows the rear axle through straight runs and arcs, keeping each pose.
class PathBuilder {
 public:
  PathBuilder(const SweptBus& bus, Vec2 rearAxle, float heading)
      : bus_(bus), at_(rearAxle), heading_(heading) {
    pose();
  }
  // `radius` > 0 turns right, < 0 left, 0 drives straight.
  void drive(float distance, float radius) {
    const int steps = std::max(1, static_cast<int>(std::ceil(distance / kStep)));
    const float ds = distance / static_cast<float>(steps);
    for (int k = 0; k < steps; ++k) {
      if (radius != 0) heading_ += ds / radius * 0.5f * bl::kRad2Deg;
      at_ += headingVector(heading_) * ds;
      if (radius != 0) heading_ += ds / radius * 0.5f * bl::kRad2Deg;
      pose();
    }
  }
  SweptPath done() { return std::move(path_); }

 private:
  void pose() {
    // The outline's centre lies ahead of the rear axle by half the length less the rear overhang.
    const float rearOverhang = bus_.length - bus_.wheelbase - bus_.frontOverhang;
    const Vec2 center = at_ + headingVector(heading_) * (bus_.length * 0.5f - rearOverhang);
    const OrientedRect r{center, {bus_.width * 0.5f, bus_.length * 0.5f}, heading_};
    if (path_.poses.empty()) path_.min = path_.max = center;
    for (Vec2 c : r.corners()) path_.min = bl::min(path_.min, c), path_.max = bl::max(path_.max, c);
    path_.poses.push_back(r);
  }

  SweptBus bus_;
  Vec2 at_;
  float heading_;
  SweptPath path_;
};

}  // namespace

float rearAxleRadius(const SweptBus& bus, float turningCircle) {
  const float outerFront = turningCircle * 0.5f;
  return std::sqrt(std::max(0.0f, outerFront * outerFront - bus.wheelbase * bus.wheelbase)) -
         bus.track * 0.5f;
}

bool SweptPath::touches(Vec2 p, float radius) const {
  if (p.x < min.x - radius || p.y < min.y - radius || p.x > max.x + radius || p.y > max.y + radius)
    return false;
  return std::any_of(poses.begin(), poses.end(), [&](const OrientedRect& r) {
    // Most poses are far from the point: a circle round each rules them out cheaply.
    const float reach = r.halfSize.x + r.halfSize.y + radius;
    return bl::sqrLength(p - r.center) <= reach * reach && r.contains(p, radius);
  });
}

bool SweptPath::overlaps(const OrientedRect& o) const {
  const float reach = bl::length(o.halfSize);
  if (o.center.x < min.x - reach || o.center.y < min.y - reach || o.center.x > max.x + reach ||
      o.center.y > max.y + reach) {
    return false;
  }
  return std::any_of(poses.begin(), poses.end(),
                     [&](const OrientedRect& r) { return busline::overlaps(r, o); });
}

SweptPath bayExitPath(const LaneNetwork& lanes, const Bay& bay, float turningCircle, const SweptBus& bus) {
  const float rearOverhang = bus.length - bus.wheelbase - bus.frontOverhang;
  const Vec2 ahead = headingVector(bay.area.heading);
  // Standing in the middle of the bay.
  const Vec2 rearAxle = bay.area.center - ahead * (bus.length * 0.5f - rearOverhang);
  PathBuilder b(bus, rearAxle, bay.area.heading);
  if (bay.accessLane >= 0) {
    const LaneSegment& lane = lanes.segment(bay.accessLane);
    // How far the lane's centre line lies to the left of the bay's.
    const float shift = bl::dot(bay.area.center - lane.start, rightOf(lane.direction));
    const float radius = turningCircle > 0 ? rearAxleRadius(bus, turningCircle) : 0.0f;
    if (shift > 0 && radius > 0) {
      const float half = std::min(1.0f, shift * 0.5f / radius);
      const float arc = std::acos(1 - half) * radius;
      b.drive(arc, -radius);
      b.drive(arc, radius);
    }
  }
  b.drive(kRunOut, 0);
  return b.done();
}

SweptPath rightTurnPath(const LaneSegment& from, const LaneSegment& to, float turningCircle,
                        const SweptBus& bus) {
  const float radius = rearAxleRadius(bus, turningCircle);
  const float turn = bl::deltaAngle(from.heading, to.heading);  // deg, > 0 to the right
  // Where the two centre lines cross.
  const Vec2 d1 = from.direction, d2 = to.direction;
  const float den = bl::cross(d1, d2);
  Vec2 cross = (from.end + to.start) * 0.5f;
  if (std::fabs(den) > 1e-4f) cross = from.end + d1 * (bl::cross(to.start - from.end, d2) / den);
  const float tangent = radius * std::tan(std::fabs(turn) * 0.5f * bl::kDeg2Rad);
  const Vec2 start = cross - d1 * (tangent + kRunIn);
  PathBuilder b(bus, start, from.heading);
  b.drive(kRunIn, 0);
  b.drive(std::fabs(turn) * bl::kDeg2Rad * radius, radius);
  b.drive(kRunOut, 0);
  return b.done();
}

std::vector<SweptPath> cornerPaths(const LaneNetwork& lanes) {
  std::vector<SweptPath> out;
  for (const LaneSegment& s : lanes.segments()) {
    if (s.lane != 0) continue;
    for (size_t k = 0; k < s.next.size(); ++k) {
      if (s.nextTurn[k] != Turn::Right) continue;
      const LaneSegment& to = lanes.segment(s.next[k]);
      if (to.lane != 0) continue;
      for (float circle : {kTightTurningCircle, kWideTurningCircle})
        out.push_back(rightTurnPath(s, to, circle));
    }
  }
  return out;
}

std::vector<SweptPath> bayExitPaths(const LaneNetwork& lanes, const std::vector<Bay>& bays) {
  std::vector<SweptPath> out;
  for (const Bay& bay : bays) {
    for (float circle : {kTightTurningCircle, kWideTurningCircle, kGentlePullOutCircle, 0.0f})
      out.push_back(bayExitPath(lanes, bay, circle));
  }
  return out;
}

SweptArea::SweptArea(std::vector<SweptPath> paths) : paths_(std::move(paths)) {
  for (size_t k = 0; k < paths_.size(); ++k) {
    const SweptPath& p = paths_[k];
    const int x0 = static_cast<int>(std::floor(p.min.x / kCell)),
              x1 = static_cast<int>(std::floor(p.max.x / kCell));
    const int y0 = static_cast<int>(std::floor(p.min.y / kCell)),
              y1 = static_cast<int>(std::floor(p.max.y / kCell));
    for (int cx = x0; cx <= x1; ++cx) {
      for (int cy = y0; cy <= y1; ++cy) cells_[key(cx, cy)].push_back(static_cast<int>(k));
    }
  }
}

bool SweptArea::touches(Vec2 p, float radius) const {
  // A prop's radius is far below a cell: its own cell and the next ones within reach will do.
  const int x0 = static_cast<int>(std::floor((p.x - radius) / kCell)),
            x1 = static_cast<int>(std::floor((p.x + radius) / kCell));
  const int y0 = static_cast<int>(std::floor((p.y - radius) / kCell)),
            y1 = static_cast<int>(std::floor((p.y + radius) / kCell));
  for (int cx = x0; cx <= x1; ++cx) {
    for (int cy = y0; cy <= y1; ++cy) {
      const auto it = cells_.find(key(cx, cy));
      if (it == cells_.end()) continue;
      for (int k : it->second) {
        if (paths_[k].touches(p, radius)) return true;
      }
    }
  }
  return false;
}

}  // namespace busline
