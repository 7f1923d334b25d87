// Image fills and slices, as shapes in the element's own space.
#include <gtest/gtest.h>

#include "platform/ui/ui_geometry.h"

namespace bl {
namespace {

// Checks the triangles and rectangles computed for images, with no engine or canvas involved. A
// filled shape is tested by asking whether sample points are covered, so the tests do not depend
// on how it is cut into triangles; slices and aspect fitting are compared by size and position.
// Here y grows upwards, so a fill from the bottom covers the small values.
constexpr Rect kBox{0, 0, 100, 100};
constexpr Rect kUv{0, 0, 1, 1};

TEST(Fill, AmountMethodAndOriginDecideWhatIsCovered) {
  struct Case {
    const char* name;
    FillMethod method;
    // What a number means depends on the method: 0 is the left for Horizontal but the bottom for
    // Vertical and Radial360, where 2 is the top.
    int origin;
    float amount;
    bool clockwise;
    std::vector<Vec2> covered, uncovered;
  };
  // Some points sit close to the edge: 0.25 of 100 puts it at x 25, between 24 and 26. The
  // Radial180 row turns about the bottom middle and starts at the left, so half of it covers x
  // below 50.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, 0.25f, true, {{10, 50}, {24, 90}}, {{26, 50}, {90, 50}}},
      {"horizontal from the right", FillMethod::Horizontal, 1, 0.25f, true, {{90, 50}}, {{10, 50}, {70, 50}}},
      {"vertical from the bottom", FillMethod::Vertical, 0, 0.6f, true, {{50, 10}, {50, 58}}, {{50, 62}}},
      {"vertical from the top", FillMethod::Vertical, 1, 0.6f, true, {{50, 90}, {50, 42}}, {{50, 38}}},
      {"radial 360 quarter from the top, clockwise", FillMethod::Radial360, 2, 0.25f, true,
       {{60, 90}, {90, 60}}, {{40, 90}, {90, 40}, {40, 10}}},
      {"radial 360 three quarters from the bottom, anticlockwise", FillMethod::Radial360, 0, 0.75f, false,
       {{60, 10}, {90, 60}, {40, 90}}, {{10, 40}}},
      {"radial 180 half from the bottom, clockwise", FillMethod::Radial180, 0, 0.5f, true,
       {{10, 30}, {40, 90}}, {{60, 90}, {90, 30}}},
      {"radial 90 half from the bottom-left, clockwise", FillMethod::Radial90, 0, 0.5f, true,
       {{10, 90}, {40, 60}}, {{60, 40}, {90, 10}}},
      {"empty", FillMethod::Radial360, 0, 0, true, {}, {{50, 50}, {10, 10}}},
      {"over full is full", FillMethod::Radial360, 0, 1.5f, true, {{1, 1}, {99, 99}, {50, 50}}, {}},
  };
  for (const Case& c : cases) {
    const auto triangles = fillTriangles(kBox, kUv, c.method, c.origin, c.amount, c.clockwise);
    for (Vec2 p : c.covered) EXPECT_TRUE(covers(triangles, p)) << c.name << " should cover " << p.x << "," << p.y;
    for (Vec2 p : c.uncovered) EXPECT_FALSE(covers(triangles, p)) << c.name << " should leave " << p.x << "," << p.y;
  }
}

TEST(Fill, TextureFollowsTheFilledPart) {
  // The sprite takes u from 0.5 to 1, so a half fill must stop at 0.5 + 0.5 * 0.5 = 0.75.
  const auto triangles = fillTriangles(kBox, {0.5f, 0, 0.5f, 1}, FillMethod::Horizontal, 0, 0.5f, true);
  float maxU = 0;
  for (const UiTriangle& t : triangles) {
    for (const UiVertex& v : t) maxU = std::max(maxU, v.uv.x);
  }
  EXPECT_FLOAT_EQ(maxU, 0.75f);  // half the rectangle shows half the sprite
}

TEST(Slices, BordersKeepTheirSizeAndShrinkWhenTheyDoNotFit) {
  // Two borders of 40 leave 300 - 80 = 220 for the middle, and in the texture 1 - 2 * 0.25 = 0.5.
  const auto wide = slicedQuads({0, 0, 300, 100}, kUv, {40, 40, 40, 40}, {0.25f, 0.25f, 0.25f, 0.25f});
  ASSERT_EQ(wide.size(), 9u);
  EXPECT_FLOAT_EQ(wide[0].rect.width, 40);
  EXPECT_FLOAT_EQ(wide[4].rect.width, 220);  // the middle stretches
  EXPECT_FLOAT_EQ(wide[4].uv.width, 0.5f);
  // Borders of 40 + 40 do not fit in 40, so they are halved to 20, which leaves no room for edges
  // or a middle.
  const auto small = slicedQuads({0, 0, 40, 40}, kUv, {40, 40, 40, 40}, {0.25f, 0.25f, 0.25f, 0.25f});
  ASSERT_EQ(small.size(), 4u);  // the corners only, at half size
  EXPECT_FLOAT_EQ(small[0].rect.width, 20);
}

TEST(PreserveAspect, FitsInsideAndIsPlacedByThePivot) {
  // Height limits the square to 100 x 100, and pivot 0.5 puts half of the spare 100 of width on
  // the left.
  const Rect fitted = fitAspect({0, 0, 200, 100}, {64, 64}, {0.5f, 0.5f});
  EXPECT_EQ(fitted, (Rect{50, 0, 100, 100}));
  // Here width is the limit: 2:1 gives 100 x 50, and pivot y 0 leaves the spare 150 above.
  const Rect low = fitAspect({0, 0, 100, 200}, {128, 64}, {0.5f, 0});
  EXPECT_EQ(low, (Rect{0, 0, 100, 50}));
}

}  // namespace
}  // namespace bl
