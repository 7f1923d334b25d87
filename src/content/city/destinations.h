#pragma once
// The thirteen named places of the levels. Each is a building on its own lot
// with a lay-by bay in front and a bus stop beside it; the gas station also has
// fuel pumps and a fuel bay on an open forecourt.
#include <string>
#include <string_view>
#include <vector>

#include "content/city/city_blocks.h"
#include "content/city/destination_names.h"
#include "content/city/lane_network.h"

namespace busline {

struct Destination {
  DestinationKind kind = DestinationKind::Town;
  std::string name;
  int block = -1;
  int edge = -1;      // the street edge the lot fronts
  int edgeSide = 1;   // +1: the lot is right of the edge's direction
  OrientedRect lot;   // heading: towards the street
  int building = -1;  // index into the city's buildings
  Bay bay;
  BusStop stop;
  bool hasFuelBay = false;
  Bay fuelBay;
  OrientedRect forecourt;  // open paving at road level in front of a gas station
  OrientedRect pumpIsland;
  OrientedRect canopy;
  std::vector<bl::Vec2> fuelPumps;
};

struct DestinationPlan {
  std::vector<Destination> destinations;
  std::vector<LayBy> layBys;
  std::vector<OrientedRect> lots;       // kept out of the ordinary lot filling
  std::vector<OrientedRect> keepClear;  // bays, forecourts and stops: no props here
  std::vector<Prop> props;
  std::vector<Fence> fences;
};

// Picks a block side for each destination (the gas station on an avenue), and
// builds its lot, building, bay and stop. Buildings are appended to `buildings`.
DestinationPlan placeDestinations(const StreetLayout& layout, const LaneNetwork& lanes,
                                  const std::vector<Block>& blocks, bl::Random& random,
                                  std::vector<Building>& buildings);

// A lay-by bay beside the kerb lane of `edge` on `edgeSide`, centred `along` metres from the edge's start.
Bay roadsideBay(const StreetGraph& graph, const LaneNetwork& lanes, int edge, int edgeSide, float along);
LayBy bayLayBy(int edge, int edgeSide, float along);
BusStop busStopFor(const StreetGraph& graph, int edge, int edgeSide, float along);
// Where along the edge a bay can be centred, nearest to `wanted`, clear of the junctions.
float clampBayAlong(const StreetGraph& graph, const LaneNetwork& lanes, int edge, float wanted);

}  // namespace busline
