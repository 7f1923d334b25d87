#pragma once
// The ground a bus sweeps when it pulls out of a bay or turns right at a
// junction, as a chain of bus-sized rectangles along the path of its rear axle.
// The city keeps these clear of street furniture, so that no bay exit or street
// corner lines a bus up with a post.
#include <unordered_map>
#include <vector>

#include "content/city/city_content.h"
#include "content/city/lane_network.h"

namespace busline {

// The bus the streets are laid out for: the longest of the game's buses, with room to spare.
struct SweptBus {
  float length = 12.0f;        // m
  float width = 2.55f;         // m
  float wheelbase = 6.0f;      // m
  float frontOverhang = 2.6f;  // m, ahead of the front axle
  float track = 2.1f;          // m, between the wheel centres of an axle
};

// Kerb-to-kerb turning circles (m, diameter at the outer front wheel) a bus may drive:
// the tightest and the widest of the game's buses.
inline constexpr float kTightTurningCircle = 18.0f;
inline constexpr float kWideTurningCircle = 26.0f;
// A driver easing out of a bay without full lock drives about this circle.
inline constexpr float kGentlePullOutCircle = 90.0f;

// The radius of the rear axle's centre on a full-lock turn with this turning circle (m).
float rearAxleRadius(const SweptBus& bus, float turningCircle);

struct SweptPath {
  std::vector<OrientedRect> poses;  // the bus's outline every half metre
  bl::Vec2 min, max;                // bounds of all the poses

  // True when a circle of `radius` at p overlaps the bus anywhere along the path.
  bool touches(bl::Vec2 p, float radius) const;
  bool overlaps(const OrientedRect& r) const;
};

// Out of a bay that opens onto the kerb lane of its street: an S-bend into the lane's
// centre line at full lock both ways, then on along the lane. A turning circle of 0
// drives straight on out of the bay, over the kerb at its end.
SweptPath bayExitPath(const LaneNetwork& lanes, const Bay& bay, float turningCircle,
                      const SweptBus& bus = {});
// From one lane into another on a right turn: along the incoming centre line, an arc
// tangent to both centre lines, and on along the outgoing one.
SweptPath rightTurnPath(const LaneSegment& from, const LaneSegment& to, float turningCircle,
                        const SweptBus& bus = {});

// Every right turn out of a kerb lane, at both turning circles.
std::vector<SweptPath> cornerPaths(const LaneNetwork& lanes);
// Every bay's exit, at both turning circles, easing out and straight on.
std::vector<SweptPath> bayExitPaths(const LaneNetwork& lanes, const std::vector<Bay>& bays);

// Many swept paths, found by where they lie: is a point clear of all of them?
class SweptArea {
 public:
  explicit SweptArea(std::vector<SweptPath> paths);
  bool touches(bl::Vec2 p, float radius) const;

 private:
  static constexpr float kCell = 50.0f;  // m
  long long key(int cx, int cy) const {
    return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cy);
  }
  std::vector<SweptPath> paths_;
  std::unordered_map<long long, std::vector<int>> cells_;
};

}  // namespace busline
