/*
 * Drives a parking bay through its trigger hooks and follows it from the first wheel to the
 * completed level. makeParking builds the signs, the bay and a bus that stands far away; enterAll
 * reports its four wheels as entering, and stayFor repeats the stay report while frames pass.
 * Wheels have to be entered before staying can fill anything, because the filler depends on the
 * count. Results are read from the bay's wheel count, the sign objects and the level flags in
 * Constants.
 */
#include <gtest/gtest.h>

#include <string>

#include "missions/parking/bay_test_support.h"
#include "missions/parking/parking_spot_collider_script.h"
#include "missions/parking/spot_group.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/sprite_renderer.h"

namespace busline {
namespace {

using test::BayBus;
using test::LevelFixture;

// Counts the AnimateCamera message, so that a test can tell one hand-over to the camera from a
// repeated one.
class ParkingCameraProbe : public bl::Component {
 public:
  int animations = 0;
  void AnimateCamera() { ++animations; }
  static void describe(bl::TypeBuilder<ParkingCameraProbe>& t) {
    t.message("AnimateCamera", &ParkingCameraProbe::AnimateCamera);
  }
};

struct ParkingScene {
  test::BaySignObjects signs;
  bl::Object* group = nullptr;
  ParkingSpotColliderScript* spot = nullptr;
  BayBus bus;
};

// A bay that a bus parks in facing `heading` (the spot itself faces the other way); the bus stands facing
// `busYaw`.
ParkingScene makeParking(LevelFixture& f, float heading, float busYaw, bool directionTest = true,
                         bool waitsForRoute = false) {
  ParkingScene s;
  // The signs come first because the bay looks them up by name.
  s.signs = test::makeBaySigns(f);
  // The inactive parent holds the bay back until the script's fields are set; activating it
  // further down brings the whole group to life at once.
  bl::Object* spots = f.engine.createObject("Spots", nullptr, false);
  s.group = f.engine.createObject("parking Town", &spots->transform());
  bl::Object* volume = buildBayParts(f.engine, *s.group, {{20, 0, 30}, heading, {2, 9}});
  s.group->addComponent<SpotGroupScript>();
  s.spot = volume->addComponent<ParkingSpotColliderScript>();
  s.spot->repositionPoint = &s.group->transform().find("RepositionPoint")->object();
  s.spot->isDirectionEnabled = directionTest;
  s.spot->enableCheckPoints = waitsForRoute;
  spots->setActive(true);
  // Far from the bay, so that only the test reports its wheels coming and going.
  s.bus = test::makeBayBus(f, busYaw, {200, 1.2f, 200});
  return s;
}

void enterAll(ParkingScene& s) {
  for (bl::Collider* w : s.bus.wheels) s.spot->onTriggerEnter(*w);
}

// Keeps the wheels "inside" for `seconds`, as the physics reports every step.
void stayFor(LevelFixture& f, ParkingScene& s, double seconds) {
  // Time advances in whole frames, so the loop can run past `seconds` by up to one frame. The
  // checks that follow leave room for that.
  for (double t = 0; t < seconds; t += test::kLevelFrame) {
    // A report from one wheel per frame is enough to keep the filler going; how many wheels are in
    // was settled by the enter and exit calls.
    s.spot->onTriggerStay(*s.bus.wheels[0]);
    f.engine.runFrame(test::kLevelFrame);
  }
}

TEST(ParkingSpotTest, TheDirectionTestTakesTheShortWayRound) {
  struct Case {
    float spotYaw, busYaw;
    bool directionTest, counts;
  };
  // The spot's own yaw points out of the bay: a bus parked the right way differs from it by more than 80
  // degrees.
  const Case cases[] = {
      {0, 180, true, true},   {0, 0, true, false},   {0, 80, true, false},    {0, 81, true, true},
      {350, 10, true, false},  // 20 degrees apart across the seam: the wrong way
      {10, 350, true, false}, {300, 30, true, true}, {200, 170, true, false}, {0, 0, false, true},
  };
  // The angle is compared after taking the short way round, and it must exceed 80. Spot 300 and
  // bus 30 differ by 270 as raw numbers but by 90 the short way, so the wheels count. At 80 they
  // do not, at 81 they do.
  for (const Case& c : cases) {
    SCOPED_TRACE("spot " + std::to_string(c.spotYaw) + ", bus " + std::to_string(c.busYaw));
    LevelFixture f;
    // makeParking takes the heading of a parked bus, which is opposite to the spot's own yaw,
    // hence the 180 taken off: a spot yaw of 350 is passed as 170.
    ParkingScene s = makeParking(f, c.spotYaw - 180, c.busYaw, c.directionTest);
    enterAll(s);
    EXPECT_EQ(s.spot->bay().wheelCount(), c.counts ? 4 : 0);
    EXPECT_EQ(s.signs.turnAround->activeSelf(), !c.counts);
  }
}

TEST(ParkingSpotTest, ABayEnteredBackwardsShowsTheTurnAroundSignAndNeverFills) {
  LevelFixture f;
  // Heading 90 gives the spot a yaw of 270, the same as the bus's, so the difference is 0 and the
  // direction test fails.
  ParkingScene s = makeParking(f, 90, 90 + 180);
  enterAll(s);
  // Five seconds is well beyond the three or so that a full filler takes, so a bay that was
  // filling would have completed the level by now.
  stayFor(f, s, 5);
  EXPECT_TRUE(s.signs.turnAround->activeSelf());
  EXPECT_FALSE(s.spot->bay().filling());
  EXPECT_FLOAT_EQ(s.signs.filler->fillAmount(), 0);
  EXPECT_FALSE(Constants::isLevelComplete);
  s.spot->onTriggerExit(*s.bus.wheels[0]);
  EXPECT_FALSE(s.signs.turnAround->activeSelf()) << "leaving hides the sign";
}

TEST(ParkingSpotTest, CountsEachWheelOfTheBusOnce) {
  LevelFixture f;
  // The direction test is off, so only the identity of a wheel decides whether it counts.
  ParkingScene s = makeParking(f, 0, 0, false);
  BayBus traffic = test::makeWheeledCar(f, "Taxi", "AIVehicle", 0, {-200, 1, 200});
  for (bl::Collider* w : traffic.wheels) s.spot->onTriggerEnter(*w);
  // These stay reports come from a bus wheel that never entered, and with a count of 0 they must
  // not start the filler either.
  stayFor(f, s, 0.2);
  EXPECT_EQ(s.spot->bay().wheelCount(), 0) << "a traffic car never fills the bus's bay";
  EXPECT_FALSE(s.signs.fillerBg->activeSelf());

  s.spot->onTriggerEnter(*s.bus.wheels[0]);
  s.spot->onTriggerEnter(*s.bus.wheels[0]);
  EXPECT_EQ(s.spot->bay().wheelCount(), 1) << "a wheel entering twice counts once";
  for (bl::Collider* w : traffic.wheels) s.spot->onTriggerExit(*w);
  EXPECT_EQ(s.spot->bay().wheelCount(), 1) << "wheels that were never counted take nothing off";
}

TEST(ParkingSpotTest, AWheelThatCameInBeforeTheRouteEndedTakesNothingOffWhenItLeaves) {
  LevelFixture f;
  ParkingScene s = makeParking(f, 0, 0, true, true);
  s.spot->onTriggerEnter(*s.bus.wheels[0]);
  EXPECT_TRUE(s.signs.caution->activeSelf()) << "not enabled yet";
  EXPECT_EQ(s.spot->bay().wheelCount(), 0);
  s.group->sendMessage("EnableParkingSpot");
  EXPECT_TRUE(s.spot->isEnabled()) << "the group passes the route's message on";
  for (int i = 1; i < 4; ++i) s.spot->onTriggerEnter(*s.bus.wheels[i]);
  // Wheel 0 entered before the bay was enabled and was not counted, so the count stays at the 3 of
  // wheels 1 to 3 instead of dropping to 2. Coming back in, it makes the fourth.
  s.spot->onTriggerExit(*s.bus.wheels[0]);
  EXPECT_EQ(s.spot->bay().wheelCount(), 3);
  s.spot->onTriggerEnter(*s.bus.wheels[0]);
  stayFor(f, s, 0.1);
  EXPECT_TRUE(s.spot->bay().filling()) << "four wheels in start the filler";
}

TEST(ParkingSpotTest, TheCautionShowsWhileAWheelIsInABayNotEnabledYet) {
  LevelFixture f;
  ParkingScene s = makeParking(f, 0, 0, true, true);
  EXPECT_FALSE(s.signs.caution->activeSelf()) << "the signs start hidden";
  EXPECT_FALSE(s.signs.fillerBg->activeSelf());
  s.spot->onTriggerEnter(*s.bus.wheels[2]);
  EXPECT_TRUE(s.signs.caution->activeSelf());
  s.spot->onTriggerExit(*s.bus.wheels[2]);
  EXPECT_FALSE(s.signs.caution->activeSelf());
}

TEST(ParkingSpotTest, TheFillerRunsAboutThreeSecondsAndRestartsAfterAWheelLeaves) {
  struct Case {
    const char* what;
    double leaveAt;     // s, < 0: no wheel leaves
    bool failsLevel;    // the level fails halfway
    double completeBy;  // s after the four wheels are in; < 0: never
  };
  const Case cases[] = {
      {"undisturbed", -1, false, 2.95},
      {"a wheel leaves at 1.5 s and comes back", 1.5, false, 1.5 + 2.95},
      {"the level fails at 1.5 s", -1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelFixture f;
    ParkingScene s = makeParking(f, 0, 0);
    enterAll(s);
    if (c.leaveAt > 0 || c.failsLevel) {
      stayFor(f, s, 1.5);
      // The filler gains 0.35 a second, so 1.5 s gives 0.525. Full takes 1 / 0.35, about 2.86 s.
      EXPECT_NEAR(s.signs.filler->fillAmount(), 0.35f * 1.5f, 0.03f);
      if (c.failsLevel) {
        Constants::isLevelFail = true;
        const float stoppedAt = s.signs.filler->fillAmount();
        stayFor(f, s, 3);
        EXPECT_FLOAT_EQ(s.signs.filler->fillAmount(), stoppedAt) << "the filler stops where it is";
      } else {
        // One wheel leaving empties the filler, so the 1.5 s already spent are lost and the full
        // time runs again from the moment the wheel returns.
        s.spot->onTriggerExit(*s.bus.wheels[3]);
        EXPECT_FLOAT_EQ(s.signs.filler->fillAmount(), 0);
        EXPECT_FALSE(s.signs.fillerBg->activeSelf());
        s.spot->onTriggerEnter(*s.bus.wheels[3]);
      }
    }
    // Time left from this point: 2.95 s for the undisturbed case, and 4.45 - 1.5 = 2.95 s after
    // the wheel's return. The two checks then fall at 2.8 s and 3.0 s, either side of the 2.86 s a
    // full filler needs. The failed level gets 3 s more and must still not complete.
    const double doneIn = c.completeBy < 0 ? 3 : c.completeBy - (c.leaveAt > 0 ? c.leaveAt : 0);
    stayFor(f, s, doneIn - 0.15);
    EXPECT_FALSE(Constants::isLevelComplete);
    stayFor(f, s, 0.2);
    EXPECT_EQ(Constants::isLevelComplete, c.completeBy >= 0);
  }
}

TEST(ParkingSpotTest, CompletionFreezesTheBusOnTheBayAndHandsOverToTheLevelCompleteCamera) {
  LevelFixture f;
  f.engine.types().add<ParkingCameraProbe>("ParkingCameraProbe");
  // The camera and "GamePlay" are created before the bay so that they are already there when it
  // becomes active.
  bl::Object* camera = f.engine.createObject("LevelCompleteCamera");
  auto* probe = camera->addComponent<ParkingCameraProbe>();
  bl::Object* gamePlay = f.engine.createObject("GamePlay");
  // The bus starts 5 degrees off the heading, which passes the direction test and still lets the
  // final yaw of 90 show that it was turned into line.
  ParkingScene s = makeParking(f, 90, 95);
  EXPECT_FALSE(camera->activeSelf()) << "the bay switches the camera off until it is needed";
  enterAll(s);
  stayFor(f, s, 3);
  ASSERT_TRUE(Constants::isLevelComplete);
  EXPECT_TRUE(Constants::ignoreCollision);
  EXPECT_TRUE(s.bus.root->getComponent<bl::RigidBody>()->isKinematic());
  const bl::Vec3 at = s.bus.root->transform().position();
  EXPECT_NEAR(at.x, 20, 1e-3);
  EXPECT_NEAR(at.z, 30, 1e-3);
  EXPECT_NEAR(at.y, 1.2f, 1e-3) << "the bus keeps its own height";
  EXPECT_NEAR(s.bus.root->transform().eulerAngles().y, 90, 1e-2);
  EXPECT_FALSE(s.group->transform().find("Arrow")->object().activeSelf());
  EXPECT_FALSE(gamePlay->activeSelf());
  // Completion comes in two steps. The bus is frozen and "GamePlay" switched off at once, while
  // the sounds, the camera and the filler's background follow within the next 0.65 s.
  EXPECT_TRUE(s.bus.root->transform().find("Sounds")->object().activeSelf());
  EXPECT_EQ(probe->animations, 0);

  f.run(0.65);
  EXPECT_FALSE(s.bus.root->transform().find("Sounds")->object().activeSelf());
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_EQ(probe->animations, 1);
  EXPECT_FALSE(s.signs.fillerBg->activeSelf());

  // Done: the bay takes no further notice of the wheels.
  s.spot->onTriggerExit(*s.bus.wheels[0]);
  s.spot->onTriggerEnter(*s.bus.wheels[0]);
  // Long enough for a second fill, so a bay that still listened to the wheels would animate the
  // camera again.
  stayFor(f, s, 3.5);
  EXPECT_EQ(probe->animations, 1);
  EXPECT_FALSE(s.spot->bay().filling());
}

TEST(ParkingSpotTest, WithoutTheLevelCompleteCameraTheScreenOpensDirectly) {
  LevelFixture f;
  // No "LevelCompleteCamera" exists in this scene, so the screen has to be opened without it,
  // within the same 0.65 s.
  bl::Object* screen = f.engine.createObject("LevelComplete", nullptr, false);
  screen->addComponent("LevelCompleteScript");
  ParkingScene s = makeParking(f, 0, 0);
  enterAll(s);
  stayFor(f, s, 3);
  ASSERT_TRUE(Constants::isLevelComplete);
  f.run(0.65);
  EXPECT_TRUE(screen->activeSelf());
}

TEST(ParkingSpotTest, TheMapMarkerLooksByMode) {
  for (bool easy : {true, false}) {
    SCOPED_TRACE(easy ? "easy" : "pro");
    LevelFixture f;
    // The mode is set before the bay is built. Easy mode keeps the marker at scale 1 and draws its
    // sprite only inside a mask; the other mode enlarges it and ignores masks.
    Constants::easyModeSelected = easy;
    ParkingScene s = makeParking(f, 0, 0);
    bl::Object* marker = &s.group->transform().find("UI Spot")->object();
    EXPECT_NEAR(marker->transform().localScale().x, easy ? 1 : 225.5421f, 1e-3);
    auto* sprite = marker->getComponentInChildren<bl::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->maskInteraction,
              easy ? bl::SpriteMaskInteraction::VisibleInsideMask : bl::SpriteMaskInteraction::None);
  }
}

}  // namespace
}  // namespace busline
