#pragma once
// Static geometry gathered per square chunk of the map, so that each chunk draws
// in a few calls and far chunks can switch to plain boxes.
#include <map>
#include <utility>

#include "platform/render/mesh_builder.h"

namespace busline {

struct CityChunk {
  int x = 0, z = 0;        // chunk indices
  bl::MeshBuilder ground;  // ground, lots, sidewalks, carriageways and bridge decks: drawn and collided with
  bl::MeshBuilder rough;   // cobbled carriageway: its own object, with the shake tag
  bl::MeshBuilder markings;  // paint: drawn, never collided with
  bl::MeshBuilder detail;    // buildings with windows, trees, furniture, fences
  bl::MeshBuilder far;       // plain boxes and crowns for distance
};

class CityChunks {
 public:
  explicit CityChunks(float size) : size_(size) {}
  CityChunk& at(bl::Vec2 p);
  CityChunk& cell(int x, int z);
  std::map<std::pair<int, int>, CityChunk>& all() { return chunks_; }
  // Open country round the chunks and the hedge at the world's edge: always drawn, so the
  // world never ends in sight.
  bl::MeshBuilder countryside;
  float size() const { return size_; }
  bl::Vec2 center(const CityChunk& c) const {
    return {(static_cast<float>(c.x) + 0.5f) * size_, (static_cast<float>(c.z) + 0.5f) * size_};
  }

 private:
  float size_;  // m
  std::map<std::pair<int, int>, CityChunk> chunks_;
};

inline constexpr float kChunkSize = 200.0f;  // m

}  // namespace busline
