#pragma once
// The driving surface of the city, per chunk: grass and the river channel,
// raised blocks and sidewalks with kerbs, carriageways, medians, lay-bys,
// junction corners, bridge decks (all but the bomb bridge's loose deck) and
// the paint on the roads.
#include "content/city/city_chunks.h"
#include "content/city/city_model.h"

namespace busline {

void buildCitySurface(const CityModel& city, CityChunks& chunks);

class StreetIndex;
// Height of the ground a prop or building at p stands on: lots and sidewalks are raised.
float groundHeightAt(const CityModel& city, const StreetIndex& streets, bl::Vec2 p);

}  // namespace busline
