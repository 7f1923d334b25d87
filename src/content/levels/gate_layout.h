#pragma once
// Where a level's checkpoint gates stand along its planned drive: on the lane
// centres, one just after every turn, one at every waypoint, one short of the
// end spot, and between those evenly: never more than `most` metres apart, and
// where a stretch is split, about half of that or more (a gate that would
// stand in a junction moves to the nearer lane end).
#include <vector>

#include "content/city/lane_network.h"
#include "content/route/route_planner.h"
#include "platform/math/vec.h"

namespace busline {

struct GateSpacing {
  float most = 120;       // m between gates along the drive
  float afterTurn = 8;    // m into the lane a turn leads to
  float beforeGoal = 15;  // m short of the end spot's place on its lane
  float merge = 10;       // m: gates asked for closer than this are one gate
};

enum class GateReason { Turn, Waypoint, Goal, Between };

struct GatePlace {
  bl::Vec2 position;  // on the lane's centre line
  float heading = 0;  // deg, the lane's way
  int lane = -1;
  float distance = 0;  // m driven from the start to here
  GateReason reason = GateReason::Between;
};

// `legs`: the planned drives from the start through each waypoint to the end
// spot, in order; legs not found are left out.
std::vector<GatePlace> layGates(const LaneNetwork& lanes, const std::vector<LaneRoute>& legs,
                                const GateSpacing& spacing = {});

}  // namespace busline
