/*
 * Checks frustum culling of boxes and points, and the axis-aligned bounds that enclose a box after
 * it is moved, turned and scaled.
 */
#include <gtest/gtest.h>

#include "platform/render/frustum.h"

namespace bl {
namespace {

TEST(Frustum, KeepsBoxesThatReachIntoTheView) {
  // Camera at the origin looking along +z, 90 degrees, square, 1..100 m.
  const Frustum f = Frustum::fromViewProjection(Mat4::perspective(90, 1, 1, 100));
  struct Case {
    const char* what;
    Bounds box;
    bool visible;
  };
  // Boxes are given as centre and half-size, and at 90 degrees the view's half-width equals the
  // distance. The box at x = 13 starts at 12, outside the 11 reached at its far face, while the
  // one at 10.5 starts at 9.5.
  const Case cases[] = {
      {"ahead", {{0, 0, 10}, {1, 1, 1}}, true},
      {"behind", {{0, 0, -10}, {1, 1, 1}}, false},
      {"across the near plane", {{0, 0, 0.5f}, {0.2f, 0.2f, 1}}, true},
      {"beyond the far plane", {{0, 0, 110}, {1, 1, 1}}, false},
      {"just off the right edge", {{13, 0, 10}, {1, 1, 1}}, false},
      {"touching the right edge", {{10.5f, 0, 10}, {1, 1, 1}}, true},
      {"above", {{0, 30, 10}, {1, 1, 1}}, false},
      {"huge around the camera", {{0, 0, 0}, {500, 500, 500}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(f.intersects(c.box), c.visible) << c.what;
  EXPECT_TRUE(f.contains({0, 0, 50}));
  EXPECT_FALSE(f.contains({0, 0, 0.5f}));
}

TEST(Frustum, TransformedBoundsEncloseTheMovedBox) {
  const Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
  const Bounds turned = transformBounds(unit, Mat4::trs({5, 0, 0}, fromEuler(0, 45, 0), {2, 1, 2}));
  EXPECT_TRUE(approximately(turned.center, {5, 0, 0}, 1e-5f));
  // Half-size 1 after scaling, turned 45 degrees, reaches cos 45 + sin 45 = 1.414.
  EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(turned.extents.y, 0.5f, 1e-5);
  EXPECT_NEAR(turned.extents.z, std::sqrt(2.0f), 1e-5);
}

}  // namespace
}  // namespace bl
