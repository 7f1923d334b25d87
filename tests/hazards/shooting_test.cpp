/*
 * Drives the shooting component and the gangster group component through a small hand-built scene,
 * stepping the engine in frames and reading the outcome from public state. Each test makes its own
 * ShootingScene, then moves the bus, adds an obstacle or sends "Dead", and runs more time. Damage
 * is read from the fill of the health bar, shots from the shooter's own counter where no damage is
 * due.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "hazards/gangsters_script.h"
#include "hazards/shootig_script.h"
#include "level/level_fixture.h"
#include "missions/objective_dialog_script.h"
#include "platform/anim/anim_controller.h"
#include "platform/anim/anim_module.h"
#include "platform/anim/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "state/constants.h"
#include "vehicle/health/vehicle_health_script.h"

namespace busline {
namespace {

// hits() divides the lost fill by this, so it has to match what one shot takes off: a full bar is
// 1 / 0.005 = 200 hits.
constexpr float kShootingHit = 0.005f;  // of the health bar per hit

// One gangster at the origin aiming along +z, its gun and line of fire, a bus
// 10 m ahead and (optionally) the health bar the shots lower.
struct ShootingScene {
  test::LevelFixture f;
  bl::Object* bus = nullptr;
  bl::Object* group = nullptr;
  bl::Object* gangster = nullptr;
  bl::Object* gun = nullptr;
  bl::Object* spot = nullptr;
  bl::Image* health = nullptr;
  ShootigScript* shooter = nullptr;

  explicit ShootingScene(bool withHealth = true, bool alwaysFire = false) {
    bl::Engine& e = f.engine;
    bl::registerAnimModule(e, {BUSLINE_ASSETS_DIR});
    bus = f.makeBus({0, 1, 10});
    if (withHealth) {
      bl::Object* holder = e.createObject("VehicleHealthScript");
      bl::Object* panel = e.createObject("Panel", &holder->transform());
      health = e.createObject("Fill", &panel->transform())->addComponent<bl::Image>();
      holder->addComponent<VehicleHealthScript>()->healthImage = health;
    }
    // Made inactive so that the components added below it do not start before the shooter's fields
    // are filled in; the last line of the constructor switches it on.
    group = e.createObject("Gangsters", nullptr, false);
    gangster = e.createObject("Gangster1", &group->transform());
    gangster->addComponent<bl::Animator>()->setController(e.assets().get<bl::AnimatorController>("shooter"));
    e.createObject("LeftArm", &gangster->transform());
    e.createObject("RightArm", &gangster->transform());
    gun = e.createObject("Gun", &gangster->transform());
    gun->transform().setLocalPosition({0.3f, 1.3f, 0.5f});
    auto* gunAnimator = gun->addComponent<bl::Animator>();
    gunAnimator->setController(e.assets().get<bl::AnimatorController>("gun"));
    gun->addComponent<bl::BoxCollider>()->setTrigger(true);
    gun->addComponent<bl::RigidBody>()->setKinematic(true);
    e.createObject("MuzzleFlash", &gun->transform());
    bl::Object* aim = e.createObject("LineOfFire", &gangster->transform());
    aim->transform().setLocalPosition({0, 1, 0.5f});
    aim->addComponent<bl::BoxCollider>()->setTrigger(true);
    spot = e.createObject("Spot");
    shooter = gangster->addComponent<ShootigScript>();
    shooter->gunAnimator = gunAnimator;
    shooter->spot = spot;
    shooter->colliderObj = aim;
    shooter->alwaysFire = alwaysFire;
    group->setActive(true);
  }

  // Turns the fill back into a count: a fill of 0.98 gives 0.02 / 0.005 = 4. Rounding is needed
  // because float arithmetic can land just under the whole number, where a plain cast would drop a
  // hit.
  int hits() const {
    return health ? static_cast<int>(std::lround((1 - health->fillAmount()) / kShootingHit)) : 0;
  }
  void busOutOfLine() { bus->transform().setPosition({0, 1, 40}); }
  void busInLine() { bus->transform().setPosition({0, 1, 10}); }
};

TEST(ShootigScript, FiresAtTheBusInItsLineAndEachShotLowersTheHealth) {
  ShootingScene s;
  s.f.run(0.5);
  EXPECT_TRUE(s.shooter->isActive());
  // Ten hits a second make about five in half a second; the bounds of 3 to 6 leave room for when
  // the first shot falls.
  EXPECT_GT(s.hits(), 2);
  EXPECT_LE(s.hits(), 6) << "ten hits a second at most";
}

TEST(ShootigScript, AWallInTheLineKeepsItQuietAndLeavingTheLineStopsTheBurst) {
  {
    ShootingScene s;
    bl::Object* wall = s.f.engine.createObject("Wall");
    wall->transform().setPosition({0, 1, 5});
    wall->addComponent<bl::BoxCollider>()->setSize({6, 4, 0.5f});
    s.f.run(3);
    EXPECT_FALSE(s.shooter->isActive());
    EXPECT_EQ(s.hits(), 0);
  }
  ShootingScene s;
  s.f.run(0.5);
  s.busOutOfLine();
  s.f.run(3);  // past the next burst change
  // Read only after those three seconds, so shots from a burst still running when the bus left do
  // not count; three more seconds must then add none.
  const int hits = s.hits();
  EXPECT_FALSE(s.shooter->isActive());
  s.f.run(3);
  EXPECT_EQ(s.hits(), hits);
}

TEST(ShootigScript, ATriggerVolumeDoesNotBlockTheLineOfFire) {
  ShootingScene s;
  bl::Object* volume = s.f.engine.createObject("Gate");
  volume->transform().setPosition({0, 1, 5});
  auto* box = volume->addComponent<bl::BoxCollider>();
  box->setSize({6, 4, 1});
  box->setTrigger(true);
  s.f.run(0.5);
  EXPECT_GT(s.hits(), 0);
}

TEST(ShootigScript, ReEnteringTheLineOfFireNeverRaisesTheRateAboveTenHitsASecond) {
  ShootingScene s;
  // Each pass is 7 frames in line and 4 out, since run() rounds 0.1 s and 0.05 s up to whole
  // frames of 1/64 s. If every entry started a firing loop of its own, the rates would add up over
  // the eight passes.
  for (int k = 0; k < 8; ++k) {
    s.f.run(0.1);
    s.busOutOfLine();
    s.f.run(0.05);
    s.busInLine();
  }
  const int before = s.hits();
  s.f.run(5);
  // Five seconds at ten hits a second give 50; two more are allowed for the edges of the window.
  EXPECT_LE(s.hits() - before, 52);
}

TEST(ShootigScript, WithoutAHealthBarTheShotsDoNoDamageAndWarnOnce) {
  ShootingScene s(false);
  s.f.run(2);
  EXPECT_GT(s.shooter->shotsFired(), 5);
  int warnings = 0;
  for (const auto& entry : s.f.engine.log().entries()) {
    if (entry.text.find("no VehicleHealthScript") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(s.f.errors(), 0);
}

TEST(ShootigScript, AnAlwaysFiringGangsterShootsFromTheStartAndNeverHurts) {
  ShootingScene s(true, true);
  // Moved away before the first frame, so the shots cannot come from having the bus in line. The
  // health bar is present here, so a full fill means that the shots took nothing.
  s.busOutOfLine();
  s.f.run(1);
  EXPECT_GT(s.shooter->shotsFired(), 3);
  EXPECT_EQ(s.health->fillAmount(), 1.0f);
}

TEST(ShootigScript, RunOverItDropsItsGunStopsFiringAndIsClearedAway) {
  ShootingScene s;
  s.f.run(0.3);
  s.gangster->sendMessage("Dead");
  s.f.run(0.1);
  EXPECT_TRUE(s.shooter->isDead());
  EXPECT_FALSE(s.spot->activeSelf());
  EXPECT_EQ(s.gun->transform().parent(), nullptr) << "the gun stays behind on the ground";
  EXPECT_FALSE(s.gun->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_FALSE(s.gun->getComponent<bl::BoxCollider>()->isTrigger());
  EXPECT_EQ(s.gun->transform().find("MuzzleFlash"), nullptr);
  // Falling over tips it about its own right axis; turning would swing that axis round.
  const bl::Vec3 side = s.gangster->transform().right();
  // Puts the bus a quarter turn to the side, where a gangster still tracking it would have to
  // swing round. A dot product above 0.99 allows roughly 8 degrees.
  s.bus->transform().setPosition({10, 1, 0});
  const int hits = s.hits();
  s.f.run(1);
  EXPECT_EQ(s.hits(), hits);
  EXPECT_GT(bl::dot(s.gangster->transform().right(), side), 0.99f) << "the dead no longer turn";
  s.f.run(1.2);
  EXPECT_EQ(s.group->transform().childCount(), 0);
}

TEST(GangstersScript, ShowsTheParkingOnceTwoSecondsAfterTheLastGangsterDies) {
  ShootingScene s;
  bl::Object* parking = s.f.engine.createObject("parking Pizza shop");
  auto* gangs = s.group->addComponent<GangstersScript>();
  gangs->parkingSpot = parking;
  s.f.run(0.1);
  // The parking was created switched on, so it is the script that hides it.
  EXPECT_FALSE(parking->activeSelf());
  s.gangster->sendMessage("Dead");
  s.f.run(1.8);
  EXPECT_FALSE(parking->activeSelf());
  s.f.run(0.4);
  // Around 2.2 s since the death, against 1.8 s at the check before, which brackets the two-second
  // delay.
  EXPECT_TRUE(parking->activeSelf());
  EXPECT_TRUE(gangs->objectiveShown());
  parking->setActive(false);
  s.f.run(0.5);
  EXPECT_FALSE(parking->activeSelf()) << "shown once";
}

// After a pick-up the parking waits for the gangsters, and the gangsters' end waits for the pick-up.
TEST(GangstersScript, AParkingAfterAnotherSpotWaitsForThatSpotAndForTheGangsters) {
  for (bool spotFirst : {true, false}) {
    SCOPED_TRACE(spotFirst ? "the spot before is done first" : "the gangsters are gone first");
    ShootingScene s;
    bl::Object* parking = s.f.engine.createObject("parking Pizza shop");
    auto* gangs = s.group->addComponent<GangstersScript>();
    gangs->parkingSpot = parking;
    gangs->waitForEarlierSpot = true;
    s.f.run(0.1);
    if (spotFirst) {
      // The script must take this switch-on as the sign that the earlier spot is done, hide the
      // parking again and remember the sign until the gangsters are gone.
      parking->setActive(true);  // as the pick-up does when its passengers are aboard
      s.f.run(0.1);
      EXPECT_FALSE(parking->activeSelf()) << "hidden while a gangster is left";
      s.gangster->sendMessage("Dead");
      s.f.run(2.5);
      EXPECT_TRUE(parking->activeSelf());
    } else {
      s.gangster->sendMessage("Dead");
      s.f.run(2.5);
      EXPECT_FALSE(parking->activeSelf()) << "the spot before is not done yet";
      parking->setActive(true);
      s.f.run(0.1);
      EXPECT_TRUE(parking->activeSelf());
    }
    EXPECT_TRUE(gangs->objectiveShown());
  }
}

}  // namespace
}  // namespace busline
