/*
 * Files geometry into chunks created on first request, flooring coordinates so that -10 m lands in
 * chunk -1.
 */
#include "content/city/city_chunks.h"

#include <cmath>

namespace busline {

CityChunk& CityChunks::cell(int x, int z) {
  CityChunk& c = chunks_[{x, z}];
  c.x = x;
  c.z = z;
  return c;
}

CityChunk& CityChunks::at(bl::Vec2 p) {
  return cell(static_cast<int>(std::floor(p.x / size_)), static_cast<int>(std::floor(p.y / size_)));
}

}  // namespace busline
