// The add-ons around the bus: the off-ground hint, the mini-map followers, the shadow and the look-at.
#include <gtest/gtest.h>

#include "platform/anim/anim_module.h"
#include "platform/anim/animator.h"
#include "platform/ui/raw_image.h"
#include "vehicle/addons/map_follow.h"
#include "vehicle/addons/mini_map_view.h"
#include "vehicle/addons/shadow_and_look.h"
#include "vehicle/addons/vehicle_off_ground_script.h"
#include "vehicle/car_control_fixture.h"

namespace busline::test {
namespace {

// Lays the bus on its side with a watcher on its four wheels and a button whose "Animate" flag
// shows whether the hint is on; the other add-ons are tested on the plain car fixture. Time off
// the ground builds up in the watcher and reaches the button through that flag, so the tests read
// both ends. Apart from the mini-map test, which relies on activation alone, each test sets up its
// scene, calls start() and then steps before it reads results.
struct SideFixture : CarFixture {
  VehicleOffGroundScript* watcher = nullptr;
  bl::Animator* button = nullptr;

  SideFixture() : CarFixture(true) {
    // Comes first, because the Animator and its controller below belong to this module.
    bl::registerAnimModule(engine);
    bl::Object* b = engine.createObject("RewindButton", nullptr, true);
    button = b->addComponent<bl::Animator>();
    button->setController(engine.assets().get<bl::AnimatorController>("marker"));
    watcher = bus->addComponent<VehicleOffGroundScript>();
    for (bl::WheelCollider* w : {fl, fr, rl, rr}) watcher->wheels.emplace_back(w);
    // On its side, the wheels towards the +x side, nothing under them.
    bus->transform().setPosition({0, 1.3f, 0});
    bus->transform().setEulerAngles({0, 0, 90});
  }
  // Steps are 0.02 s long. The added half rounds to the nearest step, so 2.9 s gives 145 steps
  // even if the float division lands just under that.
  void seconds(float s) { step(static_cast<int>(s / 0.02f + 0.5f)); }
};

TEST(VehicleOffGroundScript, ABusOnItsSideShowsTheHintAtThreeSecondsAndStopsItWhenDown) {
  SideFixture f;
  f.start();
  f.seconds(2.9f);
  EXPECT_FALSE(f.button->getBool("Animate"));
  // 2.9 s and 0.2 s make 3.1 s, just past the three seconds at which the hint appears.
  f.seconds(0.2f);
  EXPECT_TRUE(f.button->getBool("Animate"));
  f.seconds(2);
  EXPECT_TRUE(f.button->getBool("Animate")) << "still shown at five seconds";
  // Back on its wheels.
  f.body->setVelocity({});
  // Setting the pose does not stop the body, so the speed gathered while it lay on its side is
  // cleared first.
  f.body->setAngularVelocity({});
  f.bus->transform().setPosition({0, 0.2f, 0});
  f.bus->transform().setEulerAngles({0, 0, 0});
  f.seconds(1);
  EXPECT_FALSE(f.button->getBool("Animate"));
  // The count goes back to zero, so a later tip-over starts afresh.
  EXPECT_FLOAT_EQ(f.watcher->offGroundSeconds(), 0);
}

TEST(VehicleOffGroundScript, DoesNotCountWhileTheLevelIsFailedOrRewinding) {
  for (bool* flag : {&Constants::isLevelFail, &Constants::isRewinding}) {
    SideFixture f;
    *flag = true;
    f.start();
    // Longer than the three seconds that would bring up the hint. The count itself must stay at
    // zero, so it is not enough to hide the hint while time runs on.
    f.seconds(4);
    EXPECT_FLOAT_EQ(f.watcher->offGroundSeconds(), 0);
    EXPECT_FALSE(f.button->getBool("Animate"));
  }
}

TEST(MapFollowers, TheMarkerFollowsTheBusAndTheMapOnlyTurnsEachKeepingItsHeightAndTilt) {
  CarFixture f;
  // Neither follower is handed the bus, so the tag is set before they start.
  f.bus->setTag("Car");
  bl::Object* spot = f.engine.createObject("Spot", nullptr, true);
  spot->transform().setPosition({0, 50, 0});
  spot->transform().setEulerAngles({90, 0, 0});
  spot->addComponent<VehicleMapSpotScript>();
  bl::Object* view = f.engine.createObject("MapCamera", nullptr, true);
  view->transform().setPosition({1, 80, 2});
  view->transform().setEulerAngles({90, 0, 0});
  view->addComponent<MapScript>();
  f.start();
  f.bus->transform().setPosition({30, 2, -40});
  f.bus->transform().setEulerAngles({0, 120, 0});
  f.step(2);
  // The marker takes x and z from the bus and keeps its own height of 50, not the bus's 2.
  EXPECT_NEAR(bl::distance(spot->transform().position(), {30, 50, -40}), 0, 1e-3f);
  EXPECT_NEAR(bl::distance(view->transform().position(), {1, 80, 2}), 0, 1e-3f);
  for (bl::Object* o : {spot, view}) {
    const bl::Vec3 e = o->transform().eulerAngles();
    // With a pitch of 90 degrees the object's own up axis lies flat and shows its heading; a yaw
    // of 120 turns it to about (0.87, 0, -0.5).
    const bl::Vec3 forward = o->transform().rotation() * bl::Vec3::up();
    // Looking down with the bus's heading at the top of the picture.
    EXPECT_NEAR(bl::distance(forward, f.bus->transform().forward()), 0, 1e-3f)
        << e.x << " " << e.y << " " << e.z;
  }
}

TEST(MiniMapView, DrawsIntoThePictureTheMapsShowOnlyWhileOneIsShown) {
  CarFixture f;
  bl::Object* map = f.engine.createObject("Map", nullptr, false);
  auto* image = map->addComponent<bl::RawImage>();
  // Inactive until the display list is filled, since activation makes the picture and hands it to
  // both the camera and the image.
  bl::Object* view = f.engine.createObject("MapCamera", nullptr, false);
  auto* camera = view->addComponent<bl::Camera>();
  auto* mini = view->addComponent<MiniMapView>();
  mini->displays.emplace_back(image);
  view->setActive(true);
  ASSERT_TRUE(mini->picture());
  EXPECT_EQ(camera->targetTexture, mini->picture());
  EXPECT_EQ(image->texture, mini->picture());
  f.step();
  EXPECT_FALSE(camera->enabled()) << "no map on screen";
  map->setActive(true);
  // The camera is switched during a step, so showing the map takes effect only after this.
  f.step();
  EXPECT_TRUE(camera->enabled());
}

TEST(ShadowAndLookAt, TheShadowFacesDownAndTheLookerFacesItsTarget) {
  CarFixture f;
  // As a child of the bus the shadow would lean with the 30 degree roll set below, unless its
  // script turns it back to face straight down.
  bl::Object* shadow = f.engine.createObject("Shadow", &f.bus->transform(), true);
  shadow->addComponent<ShadowScript>();
  bl::Object* looker = f.engine.createObject("Looker", nullptr, true);
  looker->transform().setPosition({0, 0, -10});
  looker->addComponent<LookAtTargetScript>()->target = shadow;
  f.bus->transform().setEulerAngles({0, 0, 30});
  f.start();
  f.step();
  EXPECT_NEAR(bl::distance(shadow->transform().forward(), bl::Vec3{0, -1, 0}), 0, 1e-3f);
  // Worked out from the positions after the step, so the check holds even if the bus has moved the
  // shadow.
  const bl::Vec3 towards = bl::normalized(shadow->transform().position() - looker->transform().position());
  EXPECT_NEAR(bl::distance(looker->transform().forward(), towards), 0, 1e-3f);
}

}  // namespace
}  // namespace busline::test
