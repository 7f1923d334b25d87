#pragma once
// The city's street plan: a grid of streets and avenues inside a ring road, a
// river across the south with its bridges, an alley, a cobbled stretch, and a
// country road out to a farm. Where each feature sits is kept in CityGrid for
// the stages that build on the streets.
#include <vector>

#include "content/city/city_params.h"
#include "content/city/street_graph.h"
#include "platform/math/random.h"

namespace busline {

struct CityGrid {
  std::vector<float> xs, zs;  // m, positions of the north-south (xs) and east-west (zs) grid lines
  std::vector<bool> avenueX, avenueZ;
  std::vector<std::vector<int>> node;    // node[i][j]: the graph node where xs[i] meets zs[j]
  int center = 0;                        // index of the middle line each way
  float gridHalf = 0;                    // m
  float ringHalf = 0;                    // m, the ring road's centre line
  float ringChamfer = 0;                 // m, cut off each corner of the ring
  int riverLine = 0;                     // the river lies between zs[riverLine] and zs[riverLine + 1]
  float riverSouth = 0, riverNorth = 0;  // m, the water's edges
  std::vector<int> bridgeLines;          // xs indices of the grid streets that cross the river
  int bombBridgeLine = 0;
  int alleyI = 0,
      alleyJ = 0;    // the block between xs[alleyI..alleyI+1] and zs[alleyJ..alleyJ+1] is split by the alley
  float alleyX = 0;  // m
  int alleyEdge = -1;
  int prisonI = 0, prisonJ = 0;  // the prison fills this block
  int cobbledLine = 0;  // zs index of the cobbled stretch, which runs from xs[cobbledFrom] to xs[cobbledTo]
  int cobbledFrom = 0, cobbledTo = 0;
  int countryRoad = -1;               // street index
  int farmLoop = -1;                  // street index
  bl::Vec2 farmYardMin, farmYardMax;  // m, inside the farm loop
  bl::Vec2 pastureMin, pastureMax;    // m
};

struct StreetLayout {
  StreetGraph graph;
  CityGrid grid;
};

StreetLayout buildStreetLayout(const CityParams& params, bl::Random& random);

}  // namespace busline
