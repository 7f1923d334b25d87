#include "autopilot/drive_plan.h"

#include <algorithm>
#include <cmath>

#include "content/route/route_planner.h"

namespace busline {

using bl::Vec2;

namespace {

// A gate this close behind the bus on its own lane is taken as passed.
constexpr float kPassedGateSlack = 20;  // m
constexpr float kBayRunUp = 10;         // m of straight lane before the swing into a bay begins
// The swing into a bay begins this far before it, and further back the further the bay lies
// off the lane, so that the bus comes in straight.
constexpr float kSwingStart = 4;           // m
constexpr float kSwingPerSideways = 1.5f;  // m per metre off the lane
constexpr float kPastLastGate = 12;        // m the bus drives on through the last gate when no bay follows
constexpr float kOnLane = 1;               // m from a lane's centre line that a gate standing on it may be

float alongLane(const LaneSegment& lane, Vec2 p) {
  return std::clamp(bl::dot(p - lane.start, lane.direction), 0.0f, lane.length());
}

void append(std::vector<Vec2>& to, const std::vector<Vec2>& points) {
  to.insert(to.end(), points.begin(), points.end());
}

// From the lane beside the bay into its middle, ending along the bay's axis so that the bus
// stands straight in it.
std::vector<Vec2> swingInto(const BayGoal& bay, float laneSide) {
  const float halfLength = bay.area.halfSize.y;
  const float sideways = std::fabs(laneSide);  // m from the lane's centre line to the bay's axis
  return {bay.area.point({laneSide, -halfLength - kSwingStart - kSwingPerSideways * sideways}),
          bay.area.point({laneSide * 0.5f, -halfLength - 0.4f * kSwingPerSideways * sideways}),
          bay.area.point({laneSide * 0.1f, -halfLength * 0.7f}), bay.area.point({0, -halfLength * 0.25f}),
          bay.area.center};
}

// From a bay's middle out onto the lane beside it: the swing in, mirrored ahead of the bay, so
// that a bus standing deep in a forecourt pulls out at a slant it can steer.
std::vector<Vec2> swingOutOf(const BayGoal& bay, float laneSide) {
  const float halfLength = bay.area.halfSize.y;
  const float sideways = std::fabs(laneSide);
  return {bay.area.point({0, halfLength * 0.25f}), bay.area.point({laneSide * 0.1f, halfLength * 0.7f}),
          bay.area.point({laneSide * 0.5f, halfLength + 0.4f * kSwingPerSideways * sideways}),
          bay.area.point({laneSide, halfLength + kSwingStart + kSwingPerSideways * sideways})};
}

// The lane a gate stands on, running its way. A gate in a junction stands between lanes: the
// drive to the next gate passes it, as the gates lie along one shortest drive.
std::optional<LanePlace> laneOfGate(const LaneNetwork& lanes, const GateGoal& gate) {
  const Vec2 facing = headingVector(gate.heading);
  std::optional<LanePlace> best;
  float bestDistance = kOnLane;
  const auto& segments = lanes.segments();
  for (size_t i = 0; i < segments.size(); ++i) {
    const LaneSegment& lane = segments[i];
    const float along = alongLane(lane, gate.point);
    const float distance = bl::distance(lane.start + lane.direction * along, gate.point);
    if (distance < bestDistance && bl::dot(lane.direction, facing) > 0) {
      bestDistance = distance;
      best = LanePlace{static_cast<int>(i), along};
    }
  }
  return best;
}

}  // namespace

DrivePlan planDrive(const LaneNetwork& lanes, Vec2 busMiddle, float busHeading,
                    const std::vector<GateGoal>& gates, const std::optional<BayGoal>& bay, float joinAhead,
                    const std::optional<BayGoal>& leaving) {
  DrivePlan plan;
  const RoutePlanner planner(lanes);
  std::vector<Vec2> points{busMiddle};
  LanePlace at;
  if (leaving && leaving->accessLane >= 0 && leaving->accessLane < static_cast<int>(lanes.segments().size())) {
    append(points, swingOutOf(*leaving, leaving->area.toLocal(leaving->accessPoint).x));
    at = {leaving->accessLane, alongLane(lanes.segment(leaving->accessLane), points.back())};
  } else {
    at = planner.nearestLane(busMiddle, busHeading);
    if (at.lane < 0) {
      plan.error = "no lane runs the bus's way";
      return plan;
    }
    at.along = std::min(at.along + joinAhead, lanes.segment(at.lane).length());
  }
  auto justBehind = [&](LanePlace goal) {
    return goal.lane == at.lane && goal.along < at.along && at.along - goal.along < kPassedGateSlack;
  };
  auto driveTo = [&](LanePlace goal, const std::string& what) {
    if (justBehind(goal)) return true;
    const LaneRoute leg = planner.plan(at, goal);
    if (!leg.found) {
      plan.error = "no legal drive to " + what;
      return false;
    }
    append(points, leg.points);
    at = goal;
    return true;
  };
  if (bay && (bay->accessLane < 0 || bay->accessLane >= static_cast<int>(lanes.segments().size()))) {
    plan.error = "the bay opens onto no lane";
    return plan;
  }
  // The swing into the bay, and where on the bay's lane its run-up begins.
  std::vector<Vec2> swing;
  float swingFrom = 0;
  if (bay) {
    swing = swingInto(*bay, bay->area.toLocal(bay->accessPoint).x);
    swingFrom = alongLane(lanes.segment(bay->accessLane), swing.front()) - kBayRunUp;
  }
  // Where the bus may still join the swing from its lane: past the run-up's start, short of the bay.
  auto canJoinSwing = [&](LanePlace p) {
    if (!bay || p.lane != bay->accessLane) return false;
    const float bayStart = alongLane(lanes.segment(p.lane), bay->area.center) - bay->area.halfSize.y;
    return p.along > swingFrom && p.along < bayStart - kSwingStart;
  };
  // Every gate is driven through on its lane, one beside the bay too, since a checkpoint
  // counts only when the bus passes it; the bay's run-up is then reached round the block.
  for (size_t i = 0; i < gates.size(); ++i) {
    const std::optional<LanePlace> goal = laneOfGate(lanes, gates[i]);
    if (goal && !driveTo(*goal, "gate " + std::to_string(i + 1))) return plan;
  }
  if (bay) {
    const LaneSegment& lane = lanes.segment(bay->accessLane);
    const bool onItsLane = canJoinSwing(at);
    if (!onItsLane && !driveTo({bay->accessLane, std::max(swingFrom, 0.0f)}, "the bay")) return plan;
    for (Vec2 p : swing) {
      if (!onItsLane || alongLane(lane, p) > at.along + 2) points.push_back(p);
    }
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
