#pragma once
// The whole generated city as plain data: streets, lanes, junctions, blocks,
// buildings, destinations, landmarks, scenery, traffic networks, camera paths
// and map labels. The same parameters always give the same city.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/city/camera_paths.h"
#include "content/city/city_blocks.h"
#include "content/city/city_params.h"
#include "content/city/destinations.h"
#include "content/city/junction_layout.h"
#include "content/city/landmarks.h"
#include "content/city/scenery.h"
#include "content/city/traffic_network.h"

namespace busline {

enum class MapLabelKind { Street, Destination, Landmark, Park };

struct MapLabel {
  std::string text;
  bl::Vec2 position;
  float heading = 0;  // deg, the way the text runs
  MapLabelKind kind = MapLabelKind::Street;
};

struct StartPose {
  std::string destination;
  bl::Vec3 position;  // m, the middle of the destination's bay, on the road
  float heading = 0;  // deg
};

struct CityModel {
  CityParams params;
  StreetLayout layout;
  LaneNetwork lanes;
  std::vector<Junction> junctions;
  std::vector<Block> blocks;
  std::vector<Building> buildings;
  std::vector<Destination> destinations;
  std::vector<LayBy> layBys;
  Landmarks landmarks;
  std::vector<Prop> props;
  std::vector<Fence> fences;
  std::vector<Park> parks;
  TrafficNetwork traffic;
  std::vector<CameraPath> cameraPaths;
  std::vector<MapLabel> mapLabels;
  StartPose start;
  bl::Vec2 extentMin, extentMax;  // m, the ground the city stands on

  const StreetGraph& graph() const { return layout.graph; }
};

// Expects parameters that parseCityParams accepted.
CityModel generateCity(const CityParams& params);

// nullptr when the city has no destination of that name.
const Destination* findDestination(const CityModel& city, std::string_view name);

// A fingerprint of everything generated, positions rounded to millimetres.
uint64_t contentHash(const CityModel& city);

}  // namespace busline
