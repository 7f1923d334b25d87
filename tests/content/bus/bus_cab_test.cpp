// The driver's cab of every bus: a seat behind the windscreen with the
// dashboard and the wheel in view, a wheel that turns with the steering,
// mirrors whose glass faces back, and an inside mirror that shows the view
// behind only when someone looks at it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bus_test_support.h"
#include "content/bus/mirror_view.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "vehicle/car_control.h"

namespace busline::test {
namespace {

// Degrees below the straight-ahead line at which a bus-space point is seen from the seat.
float degreesBelowEye(bl::Vec3 seat, bl::Vec3 point) {
  return std::atan2(seat.y - point.y, point.z - seat.z) * bl::kRad2Deg;
}

constexpr float kHalfViewHeight = 27.5f;  // degrees: the rig's 55 degree camera

TEST(BusCab, TheSeatLooksOutOverTheDashboardAndTheTopOfTheWheel) {
  for (int n = 1; n <= 6; ++n) {
    const std::string path = "Prefabs/Buses/Bus" + std::to_string(n);
    SCOPED_TRACE(path);
    GameEngine g;
    bl::Object* bus = g.engine.instantiate(path);
    ASSERT_NE(bus, nullptr);
    bl::Object* seat = childOf(*bus, "DriverSeat");
    bl::Object* windscreen = childOf(*bus, "Windscreen");
    bl::Object* cab = childOf(*bus, "Cab");
    bl::Object* steer = childOf(*bus, "Steer");
    ASSERT_TRUE(seat && windscreen && cab && steer);
    const bl::Vec3 eye = seat->transform().localPosition();
    // Inside the body, in front of the door side's seats, behind the glass it looks through.
    const bl::Bounds glass = windscreen->getComponent<bl::MeshRenderer>()->mesh()->bounds();
    EXPECT_LT(eye.z, glass.min().z);
    EXPECT_GT(eye.y, glass.min().y);
    EXPECT_LT(eye.y, glass.max().y);
    EXPECT_LT(eye.x, 0) << "the driver sits on the left";
    // The dashboard shows at the foot of the view.
    int below = 0;
    for (bl::Vec3 v : cab->getComponent<bl::MeshRenderer>()->mesh()->vertices()) {
      const float down = degreesBelowEye(eye, v);
      const float side = std::atan2(std::fabs(v.x - eye.x), v.z - eye.z) * bl::kRad2Deg;
      if (v.z <= eye.z || side > 40) continue;
      if (down > 10 && down < kHalfViewHeight) ++below;
    }
    EXPECT_GT(below, 0);
    const bl::Transform& wheel = steer->transform();
    const bl::Vec3 rimTop = wheel.localPosition() + wheel.localRotation() * bl::Vec3{0, 0.22f, 0};
    EXPECT_LT(degreesBelowEye(eye, rimTop), kHalfViewHeight);
    EXPECT_GT(degreesBelowEye(eye, wheel.localPosition()), kHalfViewHeight * 0.5f);
    EXPECT_EQ(g.errors(), 0) << g.errorText();
  }
}

TEST(BusCab, TheWheelTurnsWithTheSteeringClockwiseForARightTurn) {
  GameEngine g;
  bl::Object* bus = g.engine.instantiate("Prefabs/Buses/Bus1");
  ASSERT_NE(bus, nullptr);
  auto* car = bus->getComponent<CarControl>();
  bl::Transform& wheel = childOf(*bus, "Steer")->transform();
  g.engine.runFrame(0.02);
  const bl::Quat straight = wheel.localRotation();
  struct Case {
    float steer;
    float turn;  // degrees about the wheel's axis, clockwise as the driver sees it
  };
  for (const Case c : {Case{0.5f, 135}, Case{-1, -270}, Case{0, 0}}) {
    SCOPED_TRACE(c.steer);
    car->steerValue = c.steer;
    g.engine.runFrame(0.02);
    // The wheel's own up (towards its top) leans right for a clockwise turn.
    const bl::Vec3 top = inverse(straight) * (wheel.localRotation() * bl::Vec3::up());
    const float clockwise = std::atan2(top.x, top.y) * bl::kRad2Deg;
    EXPECT_NEAR(bl::deltaAngle(0, clockwise), bl::deltaAngle(0, c.turn), 0.5f);
  }
}

TEST(BusCab, MirrorGlassFacesBackAndIsDrawnUnlit) {
  GameEngine g;
  bl::Object* bus = g.engine.instantiate("Prefabs/Buses/Bus1");
  ASSERT_NE(bus, nullptr);
  bl::Object* glass = childOf(*bus, "MirrorGlass");
  ASSERT_NE(glass, nullptr);
  auto* r = glass->getComponent<bl::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sharedMaterial(), g.engine.assets().get<bl::Material>("busMirror"));
  EXPECT_EQ(r->sharedMaterial()->shading, bl::Shading::Unlit);
  // A run that draws nothing keeps only a mesh's shape: work the facing out from the triangles.
  bl::Mesh mesh = *r->mesh();
  mesh.recalculateNormals();
  ASSERT_FALSE(mesh.normals().empty());
  for (bl::Vec3 normal : mesh.normals()) EXPECT_LT(normal.z, -0.9f) << "every pane faces the rear";
  // Both door mirrors stand clear of the body sides, ahead of the nose.
  const bl::Bounds bounds = mesh.bounds();
  const bl::Bounds body = childOf(*bus, "Busbody")->getComponent<bl::MeshRenderer>()->mesh()->bounds();
  EXPECT_LT(bounds.min().x, body.min().x);
  EXPECT_GT(bounds.max().x, body.max().x);
  EXPECT_GT(bounds.max().z, body.max().z);
}

TEST(BusCab, TheInsideMirrorDrawsOnlyForTheDriversViewAndOnlyNowAndThen) {
  struct Case {
    const char* name;
    bool atTheSeat;
    int drawnFrames;  // of 12
  };
  for (const Case c : {Case{"from the driver's seat", true, 2}, Case{"from the chase view", false, 0}}) {
    SCOPED_TRACE(c.name);
    GameEngine g;
    bl::Object* bus = g.engine.instantiate("Prefabs/Buses/Bus1");
    ASSERT_NE(bus, nullptr);
    bl::Object* eye = g.engine.createObject("Main Camera");
    eye->setTag("MainCamera");
    eye->addComponent<bl::Camera>();
    const bl::Vec3 seat = childOf(*bus, "DriverSeat")->transform().position();
    eye->transform().setPosition(c.atTheSeat ? seat : seat + bl::Vec3{0, 4, -13});
    auto* view = childOf(*bus, "MirrorView")->getComponent<MirrorView>();
    ASSERT_NE(view, nullptr);
    auto* picture = childOf(*bus, "MirrorView")->getComponent<bl::Camera>();
    ASSERT_TRUE(picture->targetTexture && picture->targetTexture->isRenderTexture());
    EXPECT_EQ(childOf(*bus, "InsideMirror")->getComponent<bl::MeshRenderer>()->sharedMaterial()->mainTexture,
              picture->targetTexture);
    int drawn = 0;
    for (int i = 0; i < 12; ++i) {
      g.engine.runFrame(1.0 / 60);
      if (view->drawing()) ++drawn;
    }
    EXPECT_EQ(drawn, c.drawnFrames);
  }
}

}  // namespace
}  // namespace busline::test
