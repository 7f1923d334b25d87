// Tree crowns as camera occluders: the sweep through the grid, and the trailing
// camera pulled in front of a crown between it and the bus.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_fixture.h"
#include "vehicle/cameras/camera_occluders.h"

namespace busline::test {
namespace {

TEST(CameraOccluders, ABallSweptAlongALineStopsAtTheNearestSphereInAnyCell) {
  CameraOccluders set;
  // Small cells, so that spheres straddle cell edges and lines cross many cells.
  set.setSpheres({{{0, 0, 10}, 2}, {{0, 0, 20}, 2}, {{7.9f, 0, -0.1f}, 1}, {{-30, 5, -30}, 3}}, 4);
  struct Case {
    const char* name;
    bl::Vec3 from, to;
    float ball;
    bool hit;
    float distance;
  };
  const Case cases[] = {
      {"the nearer of two on the line", {0, 0, 0}, {0, 0, 30}, 0, true, 8},
      {"met sooner by a fatter ball", {0, 0, 0}, {0, 0, 30}, 0.5f, true, 7.5f},
      {"the line ends short of it", {0, 0, 0}, {0, 0, 7}, 0, false, 0},
      {"passing beside it", {3, 0, 0}, {3, 0, 30}, 0, false, 0},
      {"grazed by the ball only", {3, 0, 0}, {3, 0, 30}, 1.2f, true, 10 - std::sqrt(3.2f * 3.2f - 9)},
      {"across a cell edge", {0, 0, 0}, {10, 0, 0}, 0, true, 7.9f - std::sqrt(1 - 0.01f)},
      {"starting inside, looking out", {0, 0, 10}, {0, 0, 15}, 0, false, 0},
      {"a long diagonal", {0, 5, 0}, {-40, 5, -40}, 0, true, std::sqrt(1800.0f) - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float distance = -1;
    EXPECT_EQ(set.sweep(c.from, c.to, c.ball, distance), c.hit);
    if (c.hit) {
      EXPECT_NEAR(distance, c.distance, 1e-3f);
    }
  }
  float unused = 0;
  EXPECT_FALSE(CameraOccluders{}.sweep({0, 0, 0}, {0, 0, 30}, 1, unused)) << "an empty set hides nothing";

  CameraOccluders broken;
  broken.setSpheres({{{0, 0, 10}, 1e9f}, {{0, NAN, 12}, 2}, {{0, 0, 14}, -1}});
  EXPECT_FALSE(broken.sweep({0, 0, 0}, {0, 0, 30}, 0.4f, unused)) << "broken spheres are dropped";

  // A hidden sphere (a fallen tree's) lets the line through to the next one; a bad index changes nothing.
  set.hide(0);
  set.hide(-1);
  set.hide(99);
  float distance = 0;
  ASSERT_TRUE(set.sweep({0, 0, 0}, {0, 0, 30}, 0, distance));
  EXPECT_NEAR(distance, 18, 1e-3f);
}

TEST(CameraOccluders, ACrownBetweenBusAndCameraPullsTheCameraInFrontOfIt) {
  struct Case {
    const char* name;
    OccluderSphere crown;
    bool pulledIn;
  };
  const Case cases[] = {
      {"a crown behind the bus", {{0, 4.5f, -8}, 2.4f}, true},
      {"a crown beside the view", {{5, 4.5f, -8}, 2.4f}, false},
      {"the bus under a crown", {{0, 4.5f, 0}, 2.4f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    f.road("Untagged", 0, 0);
    f.bus();
    auto* crowns = f.engine.createObject("City")->addComponent<CameraOccluders>();
    crowns->setSpheres({c.crown});
    CarCam* cam = f.rig({trailing({0, 4, -12})});
    f.frames(2);
    const bl::Vec3 wanted{0, 4, -12};
    const bl::Vec3 pivot{0, cam->pullInPivotHeight, 0};
    const bl::Vec3 at = f.camera->transform().position();
    if (!c.pulledIn) {
      EXPECT_TRUE(near(at, wanted, 1e-4f)) << at;
      continue;
    }
    // Outside the crown with room for the camera's sphere, on the bus's side of it, on the pivot's line.
    EXPECT_NEAR(distance(at, c.crown.center), c.crown.radius + cam->pullInRadius, 0.05f) << at;
    EXPECT_GT(at.z, c.crown.center.z) << at;
    EXPECT_NEAR(length(cross(normalized(at - pivot), normalized(wanted - pivot))), 0, 1e-3f) << at;

    // The way clears: eased back out, not snapped.
    crowns->setSpheres({});
    f.frames(3);
    EXPECT_LT(f.camera->transform().position().z, at.z);
    EXPECT_GT(f.camera->transform().position().z, -11);
    f.frames(4 * 60);
    EXPECT_TRUE(near(f.camera->transform().position(), wanted, 0.01f)) << f.camera->transform().position();
  }
}

}  // namespace
}  // namespace busline::test
