// The trailing camera keeps the bus in view: pulled in front of a wall that
// stands between them and eased back out, and steady through a crash.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_fixture.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"

namespace busline::test {
namespace {

float headingOf(bl::Vec3 forward) {
  return std::atan2(forward.x, forward.z) * bl::kRad2Deg;
}

// A wall across the view, 6 m behind the bus, standing still.
bl::Object* wallBehind(CameraFixture& f, bool trigger) {
  bl::Object* wall = f.engine.createObject("Wall", nullptr, false);
  wall->transform().setPosition({0, 5, -7});
  auto* box = wall->addComponent<bl::BoxCollider>();
  box->setSize({20, 10, 1});
  box->setTrigger(trigger);
  wall->setActive(true);
  return wall;
}

TEST(CarCamView, AWallBetweenBusAndCameraPullsTheCameraInAlongTheLine) {
  struct Case {
    const char* name;
    bool trigger;
    bool pulledIn;
  };
  for (const Case c : {Case{"a wall", false, true}, Case{"a trigger volume", true, false}}) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    f.road("Untagged", 0, 0);
    f.bus();
    CarCam* cam = f.rig({trailing({0, 4, -12})});
    bl::Object* wall = wallBehind(f, c.trigger);
    f.frames(2);
    const bl::Vec3 pivot{0, cam->pullInPivotHeight, 0};
    const bl::Vec3 wanted{0, 4, -12};
    const bl::Vec3 at = f.camera->transform().position();
    if (!c.pulledIn) {
      EXPECT_TRUE(near(at, wanted, 1e-4f)) << at;
      continue;
    }
    // On the bus's side of the wall's face (z = -6.5), with room for the sphere, on the pivot's line.
    EXPECT_GT(at.z, -6.5f + cam->pullInRadius - 0.05f) << at;
    EXPECT_LT(at.z, -5) << "pulled in no further than needed: " << at;
    EXPECT_NEAR(length(cross(normalized(at - pivot), normalized(wanted - pivot))), 0, 1e-3f) << at;

    // The way clears: the camera eases back out, not in one jump.
    wall->setActive(false);
    f.frames(3);
    const float outAfterAMoment = f.camera->transform().position().z;
    EXPECT_LT(outAfterAMoment, at.z);
    EXPECT_GT(outAfterAMoment, -11) << "eased, not snapped back";
    f.frames(4 * 60);
    EXPECT_TRUE(near(f.camera->transform().position(), wanted, 0.01f)) << f.camera->transform().position();
  }
}

TEST(CarCamView, TheBusItselfAndAStaticPlacementAreNeverPulledIn) {
  CameraFixture f;
  f.road("Untagged", 0, 0);
  f.bus();
  CameraPosition seat = trailing({-0.6f, 2.1f, 4});
  seat.isStatic = true;
  // Low behind the bus: the line from the pivot runs through the bus's own box.
  f.rig({trailing({0, 1.5f, -12}), seat});
  f.frames(2);
  EXPECT_TRUE(near(f.camera->transform().localPosition(), {0, 1.5f, -12}, 1e-4f));
  wallBehind(f, false);
  f.tap("c");
  f.frames(2);
  EXPECT_TRUE(near(f.camera->transform().localPosition(), {-0.6f, 2.1f, 4}, 1e-4f));
}

TEST(CarCamView, TheDriversViewSitsAtTheBusSeatWhenItHasOne) {
  struct Case {
    const char* name;
    bool marker;
    bl::Vec3 at;
  };
  for (const Case c : {Case{"a bus with its seat", true, {-0.7f, 2.3f, 3.4f}},
                       Case{"a bus without", false, {-0.6f, 2.1f, 4}}}) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    f.bus({5, 0, 5}, 40);
    if (c.marker) {
      bl::Object* seat = f.engine.createObject("DriverSeat", &f.busObject->transform());
      seat->transform().setLocalPosition({-0.7f, 2.3f, 3.4f});
    }
    CameraPosition seat = trailing({-0.6f, 2.1f, 4});
    seat.isStatic = true;
    CarCam* cam = f.rig({seat});
    cam->seatMarkerName = "DriverSeat";
    f.frames(2);
    EXPECT_TRUE(near(f.camera->transform().localPosition(), c.at, 1e-4f))
        << f.camera->transform().localPosition();
    EXPECT_TRUE(near(f.camera->transform().position(), f.busObject->transform().transformPoint(c.at), 1e-3f));
  }
}

TEST(CarCamView, ACrashTurnsTheRigNoFurtherThanTheBusTurned) {
  struct Case {
    const char* name;
    float busTurn;  // degrees the crash turns the bus
  };
  for (const Case c : {Case{"glancing blow", 0}, Case{"spun by the blow", 25}}) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    f.bus();
    f.rig({trailing({0, 4, -12})});
    f.drive({0, 0, 12});
    f.frames(60);
    const float before = headingOf(f.rigObject->transform().forward());
    ASSERT_NEAR(before, 0, 0.5f);
    // The bounce: thrown sideways for a third of a second, turned by the blow, then on along its nose.
    f.busObject->transform().setRotation(bl::fromEuler(0, c.busTurn, 0));
    f.drive({9, 0, 3});
    float most = 0;
    for (int i = 0; i < 3 * 60; ++i) {
      if (i == 20) f.drive(f.busObject->transform().forward() * 5);
      f.frames(1);
      most = std::max(most, std::fabs(bl::deltaAngle(before, headingOf(f.rigObject->transform().forward()))));
    }
    EXPECT_LE(most, c.busTurn + 2) << "the view swung after the bounce";
  }
}

}  // namespace
}  // namespace busline::test
