#pragma once
// The one-off places of the city: the river and its bridges (one of them the
// bomb bridge, whose deck is loose pieces), the prison, the military checkpoint
// on the country road, the gangsters' alley and the farm with its pasture.
#include <string>
#include <vector>

#include "content/city/city_blocks.h"
#include "content/city/lane_network.h"

namespace busline {

struct River {
  float south = 0, north = 0;  // m, the water's edges (z)
  float west = 0, east = 0;    // m, how far it runs (x)
  float waterLevel = -1.2f;    // m
  float bedLevel = -3.5f;      // m
};

struct BridgeDeck {
  int edge = -1;
  std::string name;
  OrientedRect deck;       // heading: along the road; spans the water with a few metres of bank each side
  float thickness = 0.8f;  // m, below the road surface
  bool bomb = false;
  std::vector<OrientedRect> pieces;  // the bomb bridge's loose deck pieces, in order along the road
  std::vector<bl::Vec2> piers;
};

struct Prison {
  int block = -1;
  int edge = -1;  // the street in front of the gate
  OrientedRect compound;
  OrientedRect yard;
  bl::Vec2 gate;
  float gateHeading = 0;  // deg, out of the compound
  float gateWidth = 12;   // m
  Bay bay;
  std::vector<bl::Vec2> towers;
};

struct Checkpoint {
  int edge = -1;
  bl::Vec2 center;
  float heading = 0;                 // deg, out of town
  bl::Vec2 stopLineOut, stopLineIn;  // m, where each direction's traffic halts
  std::vector<bl::Vec2> soldierSpots;
};

struct GangsterAlley {
  int edge = -1;
  std::vector<bl::Vec2> gangsterSpots;
};

struct Farm {
  OrientedRect yard;
  OrientedRect pasture;
  bl::Vec2 pastureGate;
  std::vector<Animal> animals;
  Bay bay;
};

struct Landmarks {
  River river;
  std::vector<BridgeDeck> bridges;
  Prison prison;
  Checkpoint checkpoint;
  GangsterAlley alley;
  Farm farm;
};

struct LandmarkOutput {
  std::vector<Building>& buildings;
  std::vector<Prop>& props;
  std::vector<Fence>& fences;
  std::vector<LayBy>& layBys;
  std::vector<OrientedRect>& keepClear;
};

Landmarks buildLandmarks(const StreetLayout& layout, const LaneNetwork& lanes,
                         const std::vector<Block>& blocks, bl::Random& random, LandmarkOutput out);

inline constexpr int kBombBridgePieces = 6;
inline constexpr float kBridgeBankOverlap = 5.0f;  // m, a deck rests this far onto each bank

}  // namespace busline
