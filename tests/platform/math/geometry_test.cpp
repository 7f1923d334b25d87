/*
 * Checks rays, axis-aligned boxes, planes and 2D rectangles with small inputs whose answers can be
 * worked out by hand. The Bounds test is stateful: one box is built, queried and then grown twice,
 * so its later expectations rest on the calls before them.
 */
#include "platform/math/geometry.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace bl {
namespace {

TEST(Geometry, RayPoint) {
  const Ray r{{1, 2, 3}, {0, 0, 1}};
  EXPECT_EQ(r.point(5), (Vec3{1, 2, 8}));
  // makeRay normalises the direction: (0, 3, 4) has length 5.
  EXPECT_VEC_NEAR(makeRay(Vec3{}, Vec3{0, 3, 4}).direction, (Vec3{0, 0.6f, 0.8f}), 1e-6f);
}

TEST(Geometry, Bounds) {
  Bounds b = Bounds::fromMinMax(Vec3{-1, 0, 2}, Vec3{3, 4, 6});
  // The centre is the midpoint and extents are half the size: on x, (-1 + 3) / 2 = 1 and (3 + 1) /
  // 2 = 2.
  EXPECT_EQ(b.center, (Vec3{1, 2, 4}));
  EXPECT_EQ(b.extents, (Vec3{2, 2, 2}));
  EXPECT_EQ(b.size(), (Vec3{4, 4, 4}));
  EXPECT_EQ(b.min(), (Vec3{-1, 0, 2}));
  EXPECT_EQ(b.max(), (Vec3{3, 4, 6}));
  EXPECT_TRUE(b.contains(Vec3{3, 4, 6}));  // faces are inside
  EXPECT_TRUE(b.contains(Vec3{0, 1, 3}));
  EXPECT_FALSE(b.contains(Vec3{0, 1, 7}));
  // Only faces the point lies beyond move: x max goes to 10 and y min to -2, while z = 4 is
  // already covered.
  b.encapsulate(Vec3{10, -2, 4});
  EXPECT_EQ(b.min(), (Vec3{-1, -2, 2}));
  EXPECT_EQ(b.max(), (Vec3{10, 4, 6}));
  // The braces give centre and half size, so z spans -5 to 5 and only z min changes.
  b.encapsulate(Bounds{{0, 0, 0}, {1, 1, 5}});
  EXPECT_EQ(b.min(), (Vec3{-1, -2, -5}));
  EXPECT_EQ(b.max(), (Vec3{10, 4, 6}));
  const Bounds unit{{0, 0, 0}, {1, 1, 1}};
  EXPECT_TRUE(unit.intersects(Bounds{{1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}}));  // touching
  EXPECT_TRUE(unit.intersects(Bounds{{0.5f, 0.5f, 0.5f}, {1, 1, 1}}));
  EXPECT_FALSE(unit.intersects(Bounds{{3, 0, 0}, {1, 1, 1}}));
  EXPECT_EQ(unit.closestPoint(Vec3{5, 0.5f, -3}), (Vec3{1, 0.5f, -1}));
  float d = -1;
  EXPECT_TRUE(unit.intersectRay(Ray{{-5, 0, 0}, {1, 0, 0}}, &d));
  EXPECT_FLOAT_EQ(d, 4.0f);
  // A ray that starts inside reports 0, not the distance of 1 to the exit face.
  EXPECT_TRUE(unit.intersectRay(Ray{{0, 0, 0}, {0, 1, 0}}, &d));
  EXPECT_EQ(d, 0.0f);
  EXPECT_FALSE(unit.intersectRay(Ray{{-5, 3, 0}, {1, 0, 0}}));
  EXPECT_FALSE(unit.intersectRay(Ray{{-5, 0, 0}, {-1, 0, 0}}));
}

TEST(Geometry, Plane) {
  const Plane ground = Plane::fromNormalPoint(Vec3{0, 2, 0}, Vec3{0, 1, 0});
  EXPECT_EQ(ground.normal, Vec3::up());
  // The stored distance is -dot(normal, point), so the signed distance of y = 4 is 4 - 1 = 3.
  EXPECT_EQ(ground.distance, -1.0f);
  EXPECT_EQ(ground.signedDistance(Vec3{5, 4, 5}), 3.0f);
  EXPECT_EQ(ground.signedDistance(Vec3{5, -1, 5}), -2.0f);
  EXPECT_TRUE(ground.getSide(Vec3{0, 2, 0}));
  EXPECT_EQ(ground.closestPoint(Vec3{3, 7, 4}), (Vec3{3, 1, 4}));
  float enter = 0;
  EXPECT_TRUE(ground.raycast(Ray{{0, 5, 0}, {0, -1, 0}}, enter));
  EXPECT_FLOAT_EQ(enter, 4.0f);
  EXPECT_FALSE(ground.raycast(Ray{{0, 5, 0}, {0, 1, 0}}, enter));  // pointing away
  // enter is written even when the call returns false: negative for a plane behind the origin, 0
  // for a parallel ray. Callers must test the return value first.
  EXPECT_FLOAT_EQ(enter, -4.0f);
  EXPECT_FALSE(ground.raycast(Ray{{0, 5, 0}, {1, 0, 0}}, enter));  // parallel
  EXPECT_EQ(enter, 0.0f);
  const Plane p = Plane::fromPoints(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0});  // cross(x, y) = +z
  EXPECT_VEC_NEAR(p.normal, Vec3::forward(), 1e-6f);
}

TEST(Geometry, Rect) {
  const Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.min(), (Vec2{10, 20}));
  EXPECT_EQ(r.max(), (Vec2{40, 60}));
  EXPECT_EQ(r.center(), (Vec2{25, 40}));
  EXPECT_TRUE(r.contains(Vec2{10, 20}));
  EXPECT_FALSE(r.contains(Vec2{40, 30}));  // max edge is exclusive
  EXPECT_TRUE(r.contains(Vec2{39.9f, 59.9f}));
  EXPECT_FALSE(r.contains(Vec2{5, 30}));
  EXPECT_EQ(Rect::fromMinMax(Vec2{10, 20}, Vec2{40, 60}), r);
  EXPECT_TRUE(r.overlaps(Rect{35, 55, 10, 10}));
  // Sharing only the edge x = 40 is no overlap, unlike Bounds, where touching boxes intersect.
  EXPECT_FALSE(r.overlaps(Rect{40, 20, 5, 5}));
}

}  // namespace
}  // namespace bl
