#pragma once
// The mini-map: a top-down picture of the city drawn once at load, with an icon
// on every destination and landmark. Street names come with the city's map
// labels; the interface places them (and the bus) through the projection.
#include <memory>

#include "content/city/city_model.h"
#include "platform/render/texture.h"

namespace busline {

struct CityMap {
  std::shared_ptr<bl::Texture> texture;
  bl::Vec2 worldMin;         // m, the plan point at pixel (0, 0), the bottom-left corner
  float metresPerPixel = 1;  // m

  // Pixel coordinates (from the bottom-left) of a plan position.
  bl::Vec2 toPixel(bl::Vec2 world) const { return (world - worldMin) / metresPerPixel; }
};

// Draws the map square around the city's extent, `size` pixels a side.
CityMap drawCityMap(const CityModel& city, int size);

inline constexpr int kCityMapSize = 512;  // px

}  // namespace busline
