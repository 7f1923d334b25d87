#pragma once
// Where walkers may cross the road on a level's drive: the middles of long
// straight lanes the level's checkpoint gates lie on, clear of the gates, the
// bays and the start, so that a crossing never stands in a junction, a gate
// or the mouth of a stop.
#include <functional>
#include <vector>

#include "content/city/road_profile.h"
#include "platform/math/vec.h"

namespace bl {
class Object;
}  // namespace bl

namespace busline {

struct CityModel;

struct CrossingPlace {
  bl::Vec2 center;         // on the road's centre line
  bl::Vec2 across;         // unit, from the first side to the far one
  float halfWidth = 3.5f;  // m, centre line to the carriageway's edge
  int edge = -1;
};

// At most `count` places spread over the route's lanes whose road kind passes `wanted`, in driving
// order. `level` is the level's child with its "Route" of gates; `start` the bus's start (plan view).
std::vector<CrossingPlace> crossingPlacesOnRoute(const CityModel& city, const bl::Object& level,
                                                 bl::Vec2 start, size_t count,
                                                 const std::function<bool(RoadKind)>& wanted);

// The point `offRoad` metres beyond the carriageway on the first (side < 0) or far side.
bl::Vec2 crossingSide(const CrossingPlace& place, float side, float offRoad);

}  // namespace busline
