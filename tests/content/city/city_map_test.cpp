#include "content/city/city_map.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "city_test_support.h"
#include "content/city/city_palette.h"

namespace busline {
namespace {

// Sample pixels of the mini-map where the city has water, a road and a destination.
TEST(CityMap, DrawsWaterRoadsAndDestinationIcons) {
  const CityModel& m = testing::cityFor(testing::cityCases().front());
  const CityMap map = drawCityMap(m, kCityMapSize);
  ASSERT_EQ(map.texture->width(), kCityMapSize);
  auto at = [&](bl::Vec2 world) {
    const bl::Vec2 p = map.toPixel(world);
    return map.texture->getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const River& r = m.landmarks.river;
  // Beside the bridges, so no road crosses the sample.
  const bl::Color32 water =
      at({(m.layout.grid.xs[1] + m.layout.grid.xs[2]) * 0.5f, (r.south + r.north) * 0.5f});
  EXPECT_EQ(water, bl::toColor32(palette::kWater));
  const StreetGraph& g = m.graph();
  const auto ring = std::find_if(g.streets().begin(), g.streets().end(),
                                 [](const Street& s) { return s.kind == RoadKind::Ring; });
  ASSERT_NE(ring, g.streets().end());
  const int ringEdge = ring->edges.front();
  const bl::Color32 road = at((g.start(ringEdge) + g.end(ringEdge)) * 0.5f);
  EXPECT_GT(road.r, 240);
  EXPECT_GT(road.b, 160) << "roads are drawn pale";
  for (const Destination& d : m.destinations) {
    const bl::Color32 icon = at(m.buildings[d.building].footprint.center);
    EXPECT_TRUE(d.hasFuelBay ? icon.r > 200 && icon.g < 100 : icon.b > 200 && icon.r < 100) << d.name;
  }
  // The projection puts the whole city inside the picture.
  for (bl::Vec2 corner : {m.extentMin, m.extentMax}) {
    const bl::Vec2 p = map.toPixel(corner);
    EXPECT_GE(p.x, -0.5f);
    EXPECT_GE(p.y, -0.5f);
    EXPECT_LE(p.x, kCityMapSize + 0.5f);
    EXPECT_LE(p.y, kCityMapSize + 0.5f);
  }
}

}  // namespace
}  // namespace busline
