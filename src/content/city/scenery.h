#pragma once
// Everything green and the street furniture: lamps, benches, bins, hydrants and
// trees along the sidewalks, park paths, ponds and trees, trees along the river
// banks and out of town. Nothing is placed on a carriageway, a bay, a forecourt
// or a bridge deck.
#include <array>
#include <vector>

#include "content/city/bus_sweep.h"
#include "content/city/city_blocks.h"
#include "content/city/landmarks.h"

namespace busline {

struct Park {
  int block = -1;
  std::string name;
  std::vector<std::array<bl::Vec2, 2>> paths;  // footpaths, kParkPathWidth wide
  bool hasPond = false;
  OrientedRect pond;
};
inline constexpr float kParkPathWidth = 3.0f;  // m

struct SceneryInput {
  const StreetLayout& layout;
  const LaneNetwork& lanes;
  const std::vector<Block>& blocks;
  const std::vector<OrientedRect>& openLots;
  const std::vector<LayBy>& layBys;
  const std::vector<OrientedRect>& keepClear;
  const Landmarks& landmarks;
  float treeDensity;          // 0..1
  const SweptArea& busPaths;  // bay exits and street corners, kept clear for buses
};

void placeScenery(const SceneryInput& in, bl::Random& random, std::vector<Prop>& props,
                  std::vector<Park>& parks);

}  // namespace busline
