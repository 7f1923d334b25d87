#pragma once
// Joins a level's goals into one line to drive: from where the bus stands
// along legal lanes (the route planner) through every gate's place on its
// lane, to the bay at the end and into it.
#include <optional>
#include <string>
#include <vector>

#include "autopilot/drive_path.h"
#include "content/city/city_geometry.h"
#include "content/city/lane_network.h"
#include "platform/math/mathf.h"

namespace busline {

struct GateGoal {
  bl::Vec2 point;
  float heading = 0;  // deg, the way the bus drives through it
};

struct BayGoal {
  OrientedRect area;     // heading: the way a bus parked in it faces
  int accessLane = -1;   // the lane beside it
  bl::Vec2 accessPoint;  // on that lane, beside the bay
};

struct DrivePlan {
  DrivePath path;
  float stopAt = bl::kInfinity;  // m along the path where the bus must stand still (a bay's middle)
  std::string error;             // why no path was found, or ""
};

// `joinAhead`: how far ahead of the bus the lane drive joins its lane (m), so that a bus
// standing beside the road pulls out at a slant. The path ends where the bus is to stop: the
// bay's middle, or the last gate when there is no bay. `leaving`: the bay the bus stands in,
// which it leaves forwards onto that bay's lane.
DrivePlan planDrive(const LaneNetwork& lanes, bl::Vec2 busMiddle, float busHeading,
                    const std::vector<GateGoal>& gates, const std::optional<BayGoal>& bay,
                    float joinAhead = 12, const std::optional<BayGoal>& leaving = std::nullopt);

}  // namespace busline
