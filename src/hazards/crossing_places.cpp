#include "hazards/crossing_places.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_geometry.h"
#include "content/city/city_model.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace busline {

namespace {

constexpr float kCrossingMinLane = 45;       // m: shorter lanes lie too close to their junctions
constexpr float kCrossingClearOfGate = 10;   // m
constexpr float kCrossingClearOfBay = 35;    // m, from any bay's middle
constexpr float kCrossingClearOfStart = 80;  // m: walkers never start beside a standing bus
constexpr float kCrossingGateLaneMatch = 3;  // m from a lane's centre line
constexpr float kCrossingEndMargin = 12;     // m from either end of the lane

// The lane a gate stands on, facing its way; -1 when none is near.
int crossingLaneOfGate(const CityModel& city, bl::Vec2 at, float heading) {
  int best = -1;
  float bestDistance = kCrossingGateLaneMatch;
  const auto& lanes = city.lanes.segments();
  for (size_t i = 0; i < lanes.size(); ++i) {
    const LaneSegment& lane = lanes[i];
    const bl::Vec2 facing = headingVector(heading);
    if (bl::dot(facing, lane.direction) < 0.9f) continue;
    const float d = distancePointSegment(at, lane.start, lane.end);
    if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
  }
  return best;
}

bool crossingClear(const CityModel& city, bl::Vec2 p, const std::vector<bl::Vec2>& gates, bl::Vec2 start) {
  if (bl::length(p - start) < kCrossingClearOfStart) return false;
  for (bl::Vec2 g : gates) {
    if (bl::length(p - g) < kCrossingClearOfGate) return false;
  }
  for (const Destination& d : city.destinations) {
    if (bl::length(p - d.bay.area.center) < kCrossingClearOfBay) return false;
    if (d.hasFuelBay && bl::length(p - d.fuelBay.area.center) < kCrossingClearOfBay) return false;
  }
  return true;
}

// The first clear point of the lane, tried from its middle outwards; none: the lane is skipped.
bool crossingPointOnLane(const CityModel& city, const LaneSegment& lane, const std::vector<bl::Vec2>& gates,
                         bl::Vec2 start, bl::Vec2& out) {
  const float length = lane.length();
  for (float shift : {0.0f, 15.0f, -15.0f, 30.0f, -30.0f}) {
    const float along = length * 0.5f + shift;
    if (along < kCrossingEndMargin || along > length - kCrossingEndMargin) continue;
    const bl::Vec2 p = lane.start + lane.direction * along;
    if (crossingClear(city, p, gates, start)) {
      out = p;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<CrossingPlace> crossingPlacesOnRoute(const CityModel& city, const bl::Object& level,
                                                 bl::Vec2 start, size_t count,
                                                 const std::function<bool(RoadKind)>& wanted) {
  std::vector<CrossingPlace> candidates;
  const bl::Transform* route = level.transform().find("Route");
  if (!route || count == 0) return candidates;
  std::vector<bl::Vec2> gates;
  std::vector<int> lanes;
  for (int k = 0; k < route->childCount(); ++k) {
    const bl::Transform& gate = *route->child(k);
    gates.push_back(bl::xz(gate.position()));
    const int lane = crossingLaneOfGate(city, gates.back(), gate.eulerAngles().y);
    if (lane >= 0 && std::find(lanes.begin(), lanes.end(), lane) == lanes.end()) lanes.push_back(lane);
  }
  const StreetGraph& graph = city.graph();
  std::vector<int> edgesTaken;
  for (int laneIndex : lanes) {
    const LaneSegment& lane = city.lanes.segment(laneIndex);
    const StreetEdge& edge = graph.edge(lane.edge);
    if (edge.bridge || !wanted(edge.kind) || lane.length() < kCrossingMinLane) continue;
    // One crossing per street edge: the way back along the same road meets the same walkers.
    if (std::find(edgesTaken.begin(), edgesTaken.end(), lane.edge) != edgesTaken.end()) continue;
    bl::Vec2 onLane;
    if (!crossingPointOnLane(city, lane, gates, start, onLane)) continue;
    CrossingPlace place;
    place.edge = lane.edge;
    const bl::Vec2 a = graph.start(lane.edge), dir = graph.direction(lane.edge);
    place.center = a + dir * bl::dot(onLane - a, dir);
    place.across = rightOf(dir);
    place.halfWidth = graph.profile(lane.edge).carriageHalfWidth();
    candidates.push_back(place);
    edgesTaken.push_back(lane.edge);
  }
  if (candidates.size() <= count) return candidates;
  // Spread over the drive rather than bunched at its start.
  std::vector<CrossingPlace> chosen;
  for (size_t i = 0; i < count; ++i)
    chosen.push_back(candidates[(2 * i + 1) * candidates.size() / (2 * count)]);
  return chosen;
}

bl::Vec2 crossingSide(const CrossingPlace& place, float side, float offRoad) {
  const float reach = place.halfWidth + offRoad;
  return place.center + place.across * (side < 0 ? -reach : reach);
}

}  // namespace busline
