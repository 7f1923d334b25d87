#pragma once
// Shortest legal drives on the city's lane network: along one-way lanes in
// their own direction (traffic keeps right) and across junctions only by the
// moves the lane network offers. Used to place the level gates along the road,
// and by whatever drives or guides the bus along a level's route.
#include <optional>
#include <vector>

#include "content/city/lane_network.h"
#include "platform/math/vec.h"

namespace busline {

// A place on a lane: the lane's index and the distance from its start (m).
struct LanePlace {
  int lane = -1;
  float along = 0;
};

struct LaneRoute {
  bool found = false;
  std::vector<int> lanes;        // in driving order, from the start's lane to the goal's
  std::vector<bl::Vec2> points;  // start, every lane end and start passed, goal
  float length = 0;              // m along `points`
};

class RoutePlanner {
 public:
  explicit RoutePlanner(const LaneNetwork& lanes) : lanes_(lanes) {}

  // The lane nearest to `point`. With a heading (deg), only lanes running
  // within 90 degrees of it count, so a bus is put on its own side of the road.
  // An empty network gives lane -1.
  LanePlace nearestLane(bl::Vec2 point, std::optional<float> heading = std::nullopt) const;

  // The shortest legal drive from one place to the other; not found when no
  // sequence of junction moves leads there.
  LaneRoute plan(LanePlace from, LanePlace to) const;

  // Points every `spacing` metres along the route, the goal included; for
  // gates along the road.
  static std::vector<bl::Vec2> pointsEvery(const LaneRoute& route, float spacing);

 private:
  const LaneNetwork& lanes_;
};

}  // namespace busline
