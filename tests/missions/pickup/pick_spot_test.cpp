#include <gtest/gtest.h>

#include "missions/pickup/pickup_fixture.h"
#include "platform/physics/rigid_body.h"

namespace busline {
namespace {

using test::kLevelFrame;
using test::PickupBay;

struct EntryCase {
  const char* name;
  float spotYaw;
  float busYaw;
  bool directionTest;
  bool counts;
};

TEST(PickSpot, WheelsCountOnlyWhenTheBusFacesTheBaysWay) {
  const EntryCase cases[] = {
      {"facing the bay's way", 180, 0, true, true},
      {"just over the limit", 80.5f, 0, true, true},
      {"at the limit, wrong way", 80, 0, true, false},
      {"straight into the volume's yaw", 90, 90, true, false},
      // 340 apart by raw yaw, only 20 the short way round: the bus faces the wrong way.
      {"across the 0/360 seam", 350, 10, true, false},
      {"across the seam the right way", 170, 355, true, true},
      {"no direction test", 90, 90, false, true},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    PickupBay bay(c.spotYaw, c.directionTest);
    bay.bus->transform().setEulerAngles({0, c.busYaw, 0});
    bay.enterAll();
    bay.standFor(0.5);
    EXPECT_EQ(bay.spot->wheelCount(), c.counts ? 4 : 0);
    EXPECT_EQ(bay.turnAround->activeSelf(), !c.counts);
    EXPECT_EQ(bay.spot->filling(), c.counts);
    EXPECT_EQ(bay.fillerBg->activeSelf(), c.counts);
    EXPECT_EQ(bay.filler->fillAmount() > 0, c.counts);
  }
}

TEST(PickSpot, FillsAtItsRateAndRestartsFromEmptyWhenAWheelLeaves) {
  PickupBay bay;
  bay.enterAll();
  bay.standFor(1.0);
  EXPECT_NEAR(bay.filler->fillAmount(), PickSpotColliderScript::kFillPerSecond * 1.0f, 0.03f);

  bay.spot->onTriggerExit(*bay.wheels[2]);
  EXPECT_EQ(bay.spot->wheelCount(), 3);
  EXPECT_FALSE(bay.spot->filling());
  EXPECT_EQ(bay.filler->fillAmount(), 0);
  EXPECT_FALSE(bay.fillerBg->activeSelf());
  bay.standFor(0.5);
  EXPECT_EQ(bay.filler->fillAmount(), 0) << "three wheels do not fill";

  bay.spot->onTriggerEnter(*bay.wheels[2]);
  bay.standFor(0.5);
  EXPECT_TRUE(bay.spot->filling());
  EXPECT_NEAR(bay.filler->fillAmount(), PickSpotColliderScript::kFillPerSecond * 0.5f, 0.03f);
}

TEST(PickSpot, ColliderEventsThatMustNotMoveTheCount) {
  PickupBay bay;
  // The same wheel reported twice counts once.
  bay.spot->onTriggerEnter(*bay.wheels[0]);
  bay.spot->onTriggerEnter(*bay.wheels[0]);
  EXPECT_EQ(bay.spot->wheelCount(), 1);
  // A wheel that never came in takes nothing off as it leaves.
  bay.spot->onTriggerExit(*bay.wheels[3]);
  EXPECT_EQ(bay.spot->wheelCount(), 1);
  // A traffic car's wheels, and the bus's body, are not the bus's wheels.
  bl::Object* car = bay.f.engine.createObject("Car 7");
  bl::Collider* carWheel = bay.wheel(*car, "Wheel_FL");
  bay.spot->onTriggerEnter(*carWheel);
  bay.spot->onTriggerEnter(*bay.bus->getComponent<bl::BoxCollider>());
  EXPECT_EQ(bay.spot->wheelCount(), 1);
  for (int i = 1; i < 4; ++i) bay.spot->onTriggerEnter(*bay.wheels[i]);
  bay.spot->onTriggerExit(*carWheel);
  bay.standFor(0.3);
  EXPECT_EQ(bay.spot->wheelCount(), 4);
  EXPECT_TRUE(bay.spot->filling()) << "a traffic car driving off does not stop the bus's filler";
}

TEST(PickSpot, BeforeTheRouteEndsTheBayWarnsAndCountsNothing) {
  PickupBay bay(180, true, /*waitForRoute=*/true);
  EXPECT_FALSE(bay.spot->enabledForBus());
  bay.spot->onTriggerEnter(*bay.wheels[0]);
  EXPECT_TRUE(bay.caution->activeSelf());
  EXPECT_EQ(bay.spot->wheelCount(), 0);
  bay.spot->onTriggerExit(*bay.wheels[0]);
  EXPECT_FALSE(bay.caution->activeSelf());

  // The route ends with the front wheels already in: they were never counted and the count cannot
  // go below what is inside, so the four wheels still fill once the bus drives on in.
  bay.spot->onTriggerEnter(*bay.wheels[0]);
  bay.spot->onTriggerEnter(*bay.wheels[1]);
  bay.spot->EnableParkingSpot();
  bay.spot->onTriggerExit(*bay.wheels[0]);
  bay.spot->onTriggerExit(*bay.wheels[1]);
  bay.enterAll();
  bay.standFor(0.3);
  EXPECT_EQ(bay.spot->wheelCount(), 4);
  EXPECT_TRUE(bay.spot->filling());
}

TEST(PickSpot, AFailedLevelHoldsTheFillerWhereItIs) {
  PickupBay bay;
  bay.enterAll();
  bay.standFor(1.0);
  const float before = bay.filler->fillAmount();
  Constants::isLevelFail = true;
  bay.standFor(4.0);
  EXPECT_EQ(bay.filler->fillAmount(), before);
  EXPECT_FALSE(bay.spot->onSpot());
}

TEST(PickSpot, WithNobodyBoardingTheBusIsTakenOverAndTheNextObjectiveFollows) {
  PickupBay bay;
  EXPECT_FALSE(bay.nextSpot->activeSelf()) << "the next spot waits for this one";
  bay.bus->transform().setPosition({103, 1.4f, 1});
  bay.enterAll();
  double filledAt = -1, announcedAt = -1;
  for (double t = 0; t < 7 && announcedAt < 0; t += kLevelFrame) {
    bay.stay();
    bay.f.engine.runFrame(kLevelFrame);
    if (filledAt < 0 && bay.spot->onSpot()) {
      filledAt = t;
      EXPECT_TRUE(bay.bus->getComponent<bl::RigidBody>()->isKinematic());
      EXPECT_EQ(bay.filler->fillAmount(), 0);
    }
    if (announcedAt < 0 && Constants::levelObj == "Take the Passengers to Town") announcedAt = t;
  }
  ASSERT_GE(filledAt, 0);
  EXPECT_NEAR(filledAt, 1 / PickSpotColliderScript::kFillPerSecond, 0.1);
  // 0.6 s to the take-over, 1 s for the door, 1 s of the open door; no cover, so no dialog delay.
  EXPECT_NEAR(announcedAt - filledAt, 2.6, 0.05);
  EXPECT_NEAR(bay.bus->transform().position().x, 100, 1e-3);
  EXPECT_NEAR(bay.bus->transform().position().y, 1.4f, 1e-3) << "the bus keeps its own height";
  EXPECT_NEAR(bay.bus->transform().position().z, 2, 1e-3);
  EXPECT_TRUE(bay.spotCam->activeSelf());
  EXPECT_FALSE(bay.hud->activeSelf());
  EXPECT_TRUE(Constants::ignoreCollision);
  EXPECT_TRUE(bay.nextSpot->activeSelf());
  EXPECT_FALSE(bay.pickUpGroup->activeSelf());
  EXPECT_EQ(bay.glass->color, PickupBay::kGlass);
  bay.f.run(1.1);
  EXPECT_NEAR(bay.door->transform().localEulerAngles().y, 0, 0.5) << "the door shuts again";
}

TEST(PickSpot, TheSharedGlassIsGivenBackWhenThePickUpIsCutShort) {
  PickupBay bay;
  bay.enterAll();
  bay.standFor(3.5);  // full, and 0.6 s on: the windows are black
  ASSERT_TRUE(bay.spot->onSpot());
  EXPECT_EQ(bay.glass->color, bl::Color::black());
  bay.pickUpGroup->setActive(false);  // the level is left while the door stands open
  EXPECT_EQ(bay.glass->color, PickupBay::kGlass);
}

}  // namespace
}  // namespace busline
