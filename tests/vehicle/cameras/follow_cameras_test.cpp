// The plain follower and the chase camera that trails the direction of travel.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_fixture.h"
#include "vehicle/cameras/cam_follow.h"
#include "vehicle/cameras/cam_smooth_follow_script.h"

namespace busline::test {
namespace {

// Checks two separate follow cameras by where they end up and where they look. CamFollow moves a
// fixed share of the way to its target plus an offset each frame, so a single frame is enough to
// test it. CamSmoothFollowScript finds its own target under the tagged bus, must be switched on,
// and settles over many frames behind the travel or the heading. ChaseFixture builds that bus and
// moves it by hand, one step before each frame.
TEST(CamFollow, ClosesAShareOfTheWayEachFrameAndLooksAtTheTarget) {
  struct Case {
    float smoothSpeed;
    float share;  // of the way after one frame
  };
  // The speed acts as a share limited to 0 to 1: 2 lands on the aim without overshooting, and -1
  // stays put instead of backing away.
  for (const Case c : {Case{0.5f, 0.5f}, Case{0.125f, 0.125f}, Case{2, 1}, Case{-1, 0}}) {
    SCOPED_TRACE(c.smoothSpeed);
    CameraFixture f;
    bl::Object* target = f.engine.createObject("Target");
    target->transform().setPosition({10, 0, 0});
    // The camera object stays inactive until target, speed and offset are set, so its first active
    // frame already uses them.
    bl::Object* eye = f.engine.createObject("Eye", nullptr, false);
    eye->transform().setPosition({0, 1, 0});
    auto* follow = eye->addComponent<CamFollow>();
    follow->target = target;
    follow->smoothSpeed = c.smoothSpeed;
    follow->offset = {0, 5, -10};
    eye->setActive(true);
    f.frames(1);
    const bl::Vec3 aim{10, 5, -10};
    // The aim is the target plus the offset. At a share of 0.5 the camera goes from (0, 1, 0) to
    // (5, 3, -5).
    const bl::Vec3 wanted = bl::Vec3{0, 1, 0} + (aim - bl::Vec3{0, 1, 0}) * c.share;
    EXPECT_TRUE(near(eye->transform().position(), wanted, 1e-5f)) << eye->transform().position();
    // The look direction is taken from the new position, so the camera must move first and turn
    // afterwards. Turning before the move would leave it aimed from the old spot.
    const bl::Vec3 look = normalized(bl::Vec3{10, 0, 0} - wanted);
    EXPECT_TRUE(near(eye->transform().forward(), look, 1e-4f)) << eye->transform().forward();
  }
}

TEST(CamFollow, StaysWithoutATarget) {
  CameraFixture f;
  bl::Object* eye = f.engine.createObject("Eye");
  eye->transform().setPosition({1, 2, 3});
  eye->addComponent<CamFollow>();
  f.frames(3);
  EXPECT_EQ(eye->transform().position(), (bl::Vec3{1, 2, 3}));
}

struct ChaseFixture : CameraFixture {
  bl::Object* com = nullptr;
  bl::Object* eye = nullptr;
  CamSmoothFollowScript* chase = nullptr;

  explicit ChaseFixture(float yaw = 0) {
    bl::Object* b = engine.createObject("Bus", nullptr, false);
    b->setTag("Car");
    b->transform().setRotation(bl::fromEuler(0, yaw, 0));
    // The child named COM, 1 m above the bus's origin, is what the script picks as its target, so
    // heights and distances are measured from there and not from the bus itself.
    com = engine.createObject("COM", &b->transform());
    com->transform().setLocalPosition({0, 1, 0});
    b->setActive(true);
    busObject = b;
    eye = engine.createObject("Chase Camera");
    chase = eye->addComponent<CamSmoothFollowScript>();
  }
  // Moves the bus by `velocity` each frame, as physics would.
  void travel(bl::Vec3 velocity, int count) {
    for (int i = 0; i < count; ++i) {
      // At 12 m/s this is a step of 0.2 m. A frame follows each step, so the script sees even
      // motion although the bus has no physics body.
      busObject->transform().setPosition(busObject->transform().position() +
                                         velocity * static_cast<float>(kFrame));
      frames(1);
    }
  }
};

TEST(CamSmoothFollowScript, TrailsTheTravelOrTheHeadingAtItsDistanceAndHeight) {
  struct Case {
    const char* name;
    bool followVelocity;
    float yaw;  // of the bus, degrees
    bl::Vec3 velocity;
    bl::Vec3 behind;  // unit direction from the target to the camera, on the ground plane
  };
  // The last row slides along +x while facing +z with followVelocity off, so the camera must stay
  // behind the tail and ignore the motion.
  const Case cases[] = {
      {"travel along +x", true, 0, {12, 0, 0}, {-1, 0, 0}},
      {"travel along -z, facing +z", true, 0, {0, 0, -12}, {0, 0, 1}},
      {"heading +x, standing", false, 90, {}, {-1, 0, 0}},
      {"heading +z, sliding along +x", false, 0, {12, 0, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChaseFixture f(c.yaw);
    f.chase->followVelocity = c.followVelocity;
    // The script needs a frame to find its target, so the target is checked only after it, and the
    // camera is reset and switched on after that.
    f.frames(1);
    EXPECT_EQ(f.chase->target.get(), f.com);
    f.chase->ResetSmoothFollow();
    f.chase->EnableCamera(true);
    // The camera eases into place, so it gets 400 frames, over 6 seconds, to come within the 5 cm
    // tolerances.
    f.travel(c.velocity, 400);
    const bl::Vec3 at = f.com->transform().position();
    const bl::Vec3 eye = f.eye->transform().position();
    EXPECT_NEAR(eye.y, at.y + f.chase->height, 0.05f);
    // The distance is measured on the ground plane, apart from the height; the straight line from
    // target to camera is longer than the distance setting.
    const bl::Vec3 flat{eye.x - at.x, 0, eye.z - at.z};
    EXPECT_NEAR(length(flat), f.chase->distance, 0.05f);
    EXPECT_TRUE(near(normalized(flat), c.behind, 0.02f)) << normalized(flat);
    // The camera looks at a point above the target, raised by height times viewHeightRatio, and
    // not at the target itself.
    const bl::Vec3 look = normalized(at + bl::Vec3{0, f.chase->height * f.chase->viewHeightRatio, 0} - eye);
    EXPECT_TRUE(near(f.eye->transform().forward(), look, 1e-3f));
  }
}

TEST(CamSmoothFollowScript, DoesNothingWhenOffWithoutATargetOrWithTheClockStopped) {
  struct Case {
    const char* name;
    bool enable, keepTarget;
    float timeScale;
  };
  // Each row takes away one of the three things the camera needs to move, and leaves the other two
  // in place.
  const Case cases[] = {
      {"switched off", false, true, 1},
      {"no target", true, false, 1},
      {"clock stopped", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChaseFixture f;
    f.eye->transform().setPosition({5, 6, 7});
    f.frames(1);
    // The target is cleared after the first frame, because the script looks it up by then and an
    // earlier clearing would be undone.
    if (!c.keepTarget) f.chase->target = nullptr;
    f.chase->EnableCamera(c.enable);
    f.engine.time().setTimeScale(c.timeScale);
    f.travel({10, 0, 0}, 10);
    // The comparison is exact: even a slight easing towards the moving bus would fail it.
    EXPECT_EQ(f.eye->transform().position(), (bl::Vec3{5, 6, 7}));
  }
}

TEST(CamSmoothFollowScript, TheSceneSwitchesItByMessage) {
  ChaseFixture f;
  f.frames(1);
  // Messages find their method by name, so a rename would still compile and leave the scene's
  // message without a receiver. The expected count of 1 catches that.
  EXPECT_EQ(f.eye->sendMessage("EnableCamera", true), 1);
  EXPECT_TRUE(f.chase->enabledFollow());
  EXPECT_EQ(f.eye->sendMessage("ResetSmoothFollow"), 1);
  f.eye->sendMessage("EnableCamera", false);
  EXPECT_FALSE(f.chase->enabledFollow());
}

}  // namespace
}  // namespace busline::test
