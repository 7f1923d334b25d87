#pragma once
// A coarse grid over the street edges, to ask quickly how far a point is from
// the nearest road. It refers to the graph, so it lives no longer than the graph.
#include <unordered_map>
#include <vector>

#include "content/city/street_graph.h"

namespace busline {

enum class RoadWidth { Carriageway, Corridor };

class StreetIndex {
 public:
  explicit StreetIndex(const StreetGraph& graph, float cellSize = 100.0f);

  // Distance from p to the nearest road's edge of the given width; negative on the road.
  // Roads farther than `searchRadius` are not seen (the result is then at most searchRadius).
  float clearance(bl::Vec2 p, RoadWidth width, float searchRadius = 60.0f) const;
  void edgesNear(bl::Vec2 p, float radius, std::vector<int>& out) const;

 private:
  long long key(int cx, int cy) const {
    return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cy);
  }
  const StreetGraph& graph_;
  float cell_;
  std::unordered_map<long long, std::vector<int>> cells_;
  mutable std::vector<int> scratch_;  // reused between queries
};

}  // namespace busline
