/*
 * Finds places on the lane network, the shortest drive between two of them, and evenly spaced
 * points along that drive. Callers typically turn positions into LanePlaces with nearestLane, pass
 * them to plan, and give the resulting route to pointsEvery. The network is held by reference, so
 * it must outlive the planner, and lane numbers are indices into its segments.
 */
#include "content/route/route_planner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "content/city/city_geometry.h"

namespace busline {

using bl::Vec2;

namespace {

float clampAlong(const LaneSegment& s, float along) {
  return std::clamp(along, 0.0f, s.length());
}

Vec2 placeOn(const LaneSegment& s, float along) {
  return s.start + s.direction * clampAlong(s, along);
}

}  // namespace

LanePlace RoutePlanner::nearestLane(Vec2 point, std::optional<float> heading) const {
  LanePlace best;
  float bestDistance = std::numeric_limits<float>::infinity();
  const Vec2 facing = heading ? headingVector(*heading) : Vec2{};
  const auto& segments = lanes_.segments();
  for (size_t i = 0; i < segments.size(); ++i) {
    const LaneSegment& s = segments[i];
    // Lanes at exactly 90 degrees are dropped too, so with a heading the result can be lane -1
    // even when the network has lanes.
    if (heading && bl::dot(s.direction, facing) <= 0) continue;
    // Projects the point onto the lane and clamps to its ends: for a lane from (0, 0) to (10, 0),
    // the point (14, 3) gives 14, clamped to 10, at a distance of 5.
    const float along = clampAlong(s, bl::dot(point - s.start, s.direction));
    const float distance = bl::length(point - placeOn(s, along));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {static_cast<int>(i), along};
    }
  }
  return best;
}

LaneRoute RoutePlanner::plan(LanePlace from, LanePlace to) const {
  LaneRoute route;
  const auto& segments = lanes_.segments();
  const int count = static_cast<int>(segments.size());
  // Lane -1 from a failed nearestLane ends here as a route that is not found.
  if (from.lane < 0 || from.lane >= count || to.lane < 0 || to.lane >= count) return route;
  const LaneSegment& first = segments[from.lane];
  const LaneSegment& last = segments[to.lane];
  from.along = clampAlong(first, from.along);
  to.along = clampAlong(last, to.along);

  // Only a goal level with or ahead of the start can be reached within the lane; one behind it
  // needs a drive round through the search below.
  if (from.lane == to.lane && from.along <= to.along) {
    route.found = true;
    route.lanes = {from.lane};
    route.points = {placeOn(first, from.along), placeOn(last, to.along)};
    route.length = to.along - from.along;
    return route;
  }

  // Dijkstra over lane entries: cost[l] is the distance driven to the start of lane l.
  constexpr float kUnreached = std::numeric_limits<float>::infinity();
  std::vector<float> cost(count, kUnreached);
  std::vector<int> cameFrom(count, -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  auto relax = [&](int lane, int next, float reached) {
    const float c = reached + bl::length(segments[next].start - segments[lane].end);
    if (c < cost[next]) {
      cost[next] = c;
      cameFrom[next] = lane;
      open.push({c, next});
    }
  };
  // The start lane itself gets no cost, so a route may come back to it as the goal. With 70 m left
  // on the first lane, a 12 m junction and a goal 20 m along the next, the total is 70 + 12 + 20 =
  // 102.
  const float leaveFirst = first.length() - from.along;
  for (int next : first.next) relax(from.lane, next, leaveFirst);
  float bestTotal = kUnreached;
  while (!open.empty()) {
    auto [c, lane] = open.top();
    open.pop();
    // The queue keeps outdated entries when a lane gets cheaper; they are recognised by their
    // higher cost and skipped.
    if (c > cost[lane] || c >= bestTotal) continue;
    if (lane == to.lane) {
      bestTotal = std::min(bestTotal, c + to.along);
      continue;
    }
    for (int next : segments[lane].next) relax(lane, next, c + segments[lane].length());
  }
  if (bestTotal == kUnreached) return route;

  std::vector<int> backwards;
  // The start lane may also be the goal lane (the goal behind the start): stop at the first return to it.
  for (int lane = to.lane;; lane = cameFrom[lane]) {
    backwards.push_back(lane);
    if (cameFrom[lane] == from.lane) break;
  }
  backwards.push_back(from.lane);
  route.lanes.assign(backwards.rbegin(), backwards.rend());
  route.found = true;
  route.length = bestTotal;
  route.points.push_back(placeOn(first, from.along));
  route.points.push_back(first.end);
  // Lanes between the first and the last are driven in full; those two are only partly driven and
  // are added separately.
  for (size_t k = 1; k + 1 < route.lanes.size(); ++k) {
    route.points.push_back(segments[route.lanes[k]].start);
    route.points.push_back(segments[route.lanes[k]].end);
  }
  route.points.push_back(last.start);
  route.points.push_back(placeOn(last, to.along));
  return route;
}

std::vector<Vec2> RoutePlanner::pointsEvery(const LaneRoute& route, float spacing) {
  std::vector<Vec2> out;
  if (!route.found || route.points.empty() || spacing <= 0) return out;
  float untilNext = spacing;
  for (size_t k = 1; k < route.points.size(); ++k) {
    const Vec2 a = route.points[k - 1], b = route.points[k];
    const float piece = bl::length(b - a);
    float at = 0;
    // untilNext carries the remainder across corners. With spacing 10 and pieces of 15 and 12 m,
    // points fall at 10 and 20 m, and the goal at 27 m is added at the end.
    while (piece - at >= untilNext) {
      at += untilNext;
      out.push_back(a + (b - a) * (at / piece));
      untilNext = spacing;
    }
    untilNext -= piece - at;
  }
  // The 1 mm tolerance avoids doubling the goal when the last spaced point already falls on it.
  if (out.empty() || bl::length(out.back() - route.points.back()) > 1e-3f) out.push_back(route.points.back());
  return out;
}

}  // namespace busline
