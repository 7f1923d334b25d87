/*
 * The constructor files each edge under every grid cell that its padded bounding box overlaps,
 * edgesNear collects the edges filed around a point, and clearance measures the exact distance to
 * those candidates. The cells are filled once, so an edge added to the graph later is not found.
 * Each clearance call overwrites scratch_, which all calls on one index share.
 */
#include "content/city/street_index.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_geometry.h"

namespace busline {

using bl::Vec2;

StreetIndex::StreetIndex(const StreetGraph& graph, float cellSize) : graph_(graph), cell_(cellSize) {
  for (size_t e = 0; e < graph.edges().size(); ++e) {
    const int id = static_cast<int>(e);
    const float pad = graph.profile(id).corridorHalfWidth();
    const Vec2 a = graph.start(id), b = graph.end(id);
    // floor, not a plain cast: with 100 m cells, x = -30 belongs to cell -1, while a cast would
    // give 0.
    const int x0 = static_cast<int>(std::floor((std::min(a.x, b.x) - pad) / cell_));
    const int x1 = static_cast<int>(std::floor((std::max(a.x, b.x) + pad) / cell_));
    const int y0 = static_cast<int>(std::floor((std::min(a.y, b.y) - pad) / cell_));
    const int y1 = static_cast<int>(std::floor((std::max(a.y, b.y) + pad) / cell_));
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) cells_[key(x, y)].push_back(id);
    }
  }
}

void StreetIndex::edgesNear(Vec2 p, float radius, std::vector<int>& out) const {
  out.clear();
  const int x0 = static_cast<int>(std::floor((p.x - radius) / cell_)),
            x1 = static_cast<int>(std::floor((p.x + radius) / cell_));
  const int y0 = static_cast<int>(std::floor((p.y - radius) / cell_)),
            y1 = static_cast<int>(std::floor((p.y + radius) / cell_));
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      const auto it = cells_.find(key(x, y));
      if (it == cells_.end()) continue;
      out.insert(out.end(), it->second.begin(), it->second.end());
    }
  }
  // An edge is listed once for each cell it overlaps, so sorting brings the repeats together for
  // unique.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

float StreetIndex::clearance(Vec2 p, RoadWidth width, float searchRadius) const {
  std::vector<int>& near = scratch_;
  edgesNear(p, searchRadius, near);
  float best = searchRadius;
  for (int e : near) {
    const RoadProfile& prof = graph_.profile(e);
    const float half = width == RoadWidth::Carriageway ? prof.carriageHalfWidth() : prof.corridorHalfWidth();
    best = std::min(best, distancePointSegment(p, graph_.start(e), graph_.end(e)) - half);
  }
  return best;
}

}  // namespace busline
