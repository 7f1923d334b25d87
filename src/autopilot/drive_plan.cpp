#include "autopilot/drive_plan.h"

#include <algorithm>

#include "content/route/route_planner.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kPassedGateSlack =
    20;                              // m: a gate this far behind the bus on its own lane is taken as passed
constexpr float kBayRunUp = 18;      // m of straight lane before the swing into a bay
constexpr float kPastLastGate = 12;  // m the bus drives on through the last gate when no bay follows

float alongLane(const LaneSegment& lane, Vec2 p) {
  return std::clamp(bl::dot(p - lane.start, lane.direction), 0.0f, lane.length());
}

void append(std::vector<Vec2>& to, const std::vector<Vec2>& points) {
  to.insert(to.end(), points.begin(), points.end());
}

// From the lane beside the bay into its middle, ending along the bay's axis so that the bus
// stands straight in it.
std::vector<Vec2> swingInto(const BayGoal& bay) {
  const float halfLength = bay.area.halfSize.y;
  const float lane = bay.area.toLocal(bay.accessPoint).x;  // across: the lane's side of the bay
  return {bay.area.point({lane * 0.6f, -halfLength - 3}), bay.area.point({lane * 0.15f, -halfLength * 0.6f}),
          bay.area.point({0, -halfLength * 0.25f}), bay.area.center};
}

}  // namespace

DrivePlan planDrive(const LaneNetwork& lanes, Vec2 busMiddle, float busHeading,
                    const std::vector<GateGoal>& gates, const std::optional<BayGoal>& bay, float joinAhead) {
  DrivePlan plan;
  const RoutePlanner planner(lanes);
  LanePlace at = planner.nearestLane(busMiddle, busHeading);
  if (at.lane < 0) {
    plan.error = "no lane runs the bus's way";
    return plan;
  }
  at.along = std::min(at.along + joinAhead, lanes.segment(at.lane).length());
  std::vector<Vec2> points{busMiddle};
  auto driveTo = [&](LanePlace goal, const std::string& what) {
    if (goal.lane == at.lane && goal.along < at.along && at.along - goal.along < kPassedGateSlack)
      return true;
    const LaneRoute leg = planner.plan(at, goal);
    if (!leg.found) {
      plan.error = "no legal drive to " + what;
      return false;
    }
    append(points, leg.points);
    at = goal;
    return true;
  };
  for (size_t i = 0; i < gates.size(); ++i) {
    const LanePlace goal = planner.nearestLane(gates[i].point, gates[i].heading);
    if (goal.lane < 0 || !driveTo(goal, "gate " + std::to_string(i + 1))) {
      if (plan.error.empty()) plan.error = "no lane through gate " + std::to_string(i + 1);
      return plan;
    }
  }
  if (bay) {
    if (bay->accessLane < 0 || bay->accessLane >= static_cast<int>(lanes.segments().size())) {
      plan.error = "the bay opens onto no lane";
      return plan;
    }
    const LaneSegment& lane = lanes.segment(bay->accessLane);
    const float runUp = alongLane(lane, bay->accessPoint) - bay->area.halfSize.y - kBayRunUp;
    if (!driveTo({bay->accessLane, std::max(runUp, 0.0f)}, "the bay")) return plan;
    append(points, swingInto(*bay));
  } else if (!gates.empty()) {
    // Through the last gate, not up to it: the whole bus passes it.
    const DrivePath upToGate(points);
    points.push_back(upToGate.pointAt(upToGate.length() + kPastLastGate));
  }
  plan.path = DrivePath(points);
  plan.stopAt = plan.path.length();
  return plan;
}

}  // namespace busline
