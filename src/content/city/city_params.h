#pragma once
// The parameters of the city generator, as a scene node gives them:
//   {"generator": "city", "params": {"seed": 7, "start": "Hotel"}}
// Every key is optional; the defaults give the city the levels are made for.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace busline {

struct CityParams {
  uint64_t seed = 7;                // picks the building mix, parks, destination lots and street names
  float size = 2000;                // m, side of the square the ring road runs around
  float blockSize = 160;            // m, wanted spacing of the street grid
  float nodeSpacing = 30;           // m, longest gap between two traffic nodes of a lane
  float aiPathLength = 1200;        // m, lane length per AI node path (each path gets two cars)
  float trafficGroupLength = 1200;  // m, lane length per spawn group of the node-path traffic (one car each)
  int aiSpawnPaths = 20;            // AI node paths that get spawn points (two cars each); the rest only link
  float buildingFill = 0.92f;       // 0..1, share of lots that get a building
  float treeDensity = 0.6f;         // 0..1, trees in parks, along avenues and out of town
  std::string start = "Bus Terminal";  // destination whose bay holds the start pose
};

// Half the side of the street grid's square and of the ring road's square (m).
float gridHalfExtent(const CityParams& params);
float ringHalfExtent(const CityParams& params);
// Number of grid lines each way for these parameters (the grid needs at least kMinGridLines).
int gridLineCount(const CityParams& params);
inline constexpr int kMinGridLines = 9;

// Reads the parameters over the defaults. Each problem (unknown key, wrong type,
// value out of range, unknown start destination) is appended to `errors`, naming the key.
CityParams parseCityParams(const nlohmann::json& params, std::vector<std::string>& errors);

}  // namespace busline
