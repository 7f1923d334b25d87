/*
 * Tests two kinds of fuel tank and the bay that refills one of them. FuelScript empties over time
 * and, once dry, fails the level and shows the failed screen after a wait; VehicleFuelScript does
 * so at once and can be paused or put away by flags. Both report through the static Constants,
 * which the tests also set to imitate a crash, a rewind or a scripted sequence. The bay tests feed
 * wheel contacts to FuelSpotCollider by hand, then follow its takeover of the bus over time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "missions/fuel/fuel_script.h"
#include "missions/fuel/fuel_spot_collider.h"
#include "missions/fuel/vehicle_fuel_script.h"
#include "missions/parking/bay_test_support.h"
#include "missions/parking/spot_group.h"
#include "platform/physics/rigid_body.h"

namespace busline {
namespace {

using test::LevelFixture;

constexpr double kCoarseFrame = 0.25;  // s: hours of tank in few frames

// Steps whole frames of 0.25 s, so a length that isn't a multiple is rounded up. The 1e-9 keeps
// rounding in the sum from adding a frame: 1889.5 s gives 7558 frames.
void runCoarse(LevelFixture& f, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += kCoarseFrame) f.engine.runFrame(kCoarseFrame);
}

struct Tank {
  FuelScript* script = nullptr;
  bl::Image* bar = nullptr;
  bl::Object* lowFuel = nullptr;
  bl::Object* failed = nullptr;
};

// The fuel object is activated last, when the gauge, warning and failed screen are all assigned,
// since the script may use them as soon as it starts.
Tank makeTank(LevelFixture& f) {
  Tank t;
  bl::Object* gauge = f.engine.createObject("FuelGauge");
  t.bar = f.engine.createObject("Fill", &gauge->transform())->addComponent<bl::Image>();
  t.lowFuel = f.engine.createObject("LowFuel", &gauge->transform(), false);
  t.failed = f.engine.createObject("LevelFailed", nullptr, false);
  bl::Object* fuel = f.engine.createObject("Fuel", nullptr, false);
  t.script = fuel->addComponent<FuelScript>();
  t.script->fuelBar = t.bar;
  t.script->lowFuel = t.lowFuel;
  t.script->leveFailedDialog = t.failed;
  fuel->setActive(true);
  return t;
}

TEST(FuelTest, AFullTankLastsTheLevelsTimeThresholdAndWarnsWithThirtyPercentLeft) {
  LevelFixture f;
  Constants::levelNum = 5;  // 2700 s
  Tank t = makeTank(f);
  // With 30% left, 2700 s have run down to 810, which is at 1890 s. The warning is checked half a
  // second to either side, at 1889.5 and 1890.5 s, and the failure likewise at 2699.5 and 2700.5
  // s.
  runCoarse(f, 1889.5);
  EXPECT_FALSE(t.lowFuel->activeSelf());
  EXPECT_NEAR(t.bar->fillAmount(), 1 - 1889.5f / 2700, 1e-3f);
  runCoarse(f, 1);
  EXPECT_TRUE(t.lowFuel->activeSelf());
  runCoarse(f, 2700 - 1890.5 - 0.5);
  EXPECT_FALSE(Constants::isLevelFail);
  runCoarse(f, 1);
  EXPECT_TRUE(Constants::isLevelFail);
}

// Times count from the refill. The 10 s tank starts to drain at 2 s, so the warning is due at 9 s,
// the tank is dry at 12 s and the failed screen follows at 14 s. If the level was already failed
// or completed, the gauge still runs to zero but reason, game-over flag and screen are left alone.
TEST(FuelTest, AShortTankRunsDryAndFailsTheLevelOnce) {
  struct Case {
    const char* before;  // what happened to the level before the tank ran dry
    bool fails;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing", true, "You ran out of fuel"},
      {"a crash failed it", false, "Bus crashed"},
      {"it was completed", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    LevelFixture f;
    Tank t = makeTank(f);
    f.run(0.1);
    t.script->Stop();          // as a fuel bay does first
    t.script->RefillFuel(10);  // rises to full over 3 s; a 10 s tank from 2 s on
    // Half a second into the drain, 0.5 of 10 s is used, hence 0.95 although the rise to full
    // hasn't finished.
    f.run(2.5);
    EXPECT_NEAR(t.bar->fillAmount(), 1 - 0.5f / 10, 0.02f)
        << "both tweens set the gauge in the refill's last second";
    f.run(6.4);  // 8.9 s after the refill
    EXPECT_FALSE(t.lowFuel->activeSelf());
    f.run(0.2);
    EXPECT_TRUE(t.lowFuel->activeSelf());
    // Set after the warning at 9 s and before the tank is dry at 12 s, so the tank itself is
    // running normally until then.
    if (std::string(c.before) == "a crash failed it") {
      Constants::isLevelFail = true;
      Constants::levelFailedText = "Bus crashed";
    } else if (std::string(c.before) == "it was completed") {
      Constants::isLevelComplete = true;
    }
    f.run(3);  // dry at 12 s
    EXPECT_FLOAT_EQ(t.bar->fillAmount(), 0);
    EXPECT_EQ(Constants::levelFailedText, c.reason);
    EXPECT_EQ(Constants::isGameOver, c.fails);
    EXPECT_FALSE(t.failed->activeSelf()) << "the screen waits 2 s";
    f.run(2);
    EXPECT_EQ(t.failed->activeSelf(), c.fails);
  }
}

// A 4 s tank draining from 2 s on warns at 4.8 s and would be dry at 6 s. Stopped at 5 s with
// about a quarter left, it must still hold that amount 5 s later, well past the time it would have
// failed.
TEST(FuelTest, StopEndsTheConsumptionAndTheWarning) {
  LevelFixture f;
  Tank t = makeTank(f);
  f.run(0.1);
  t.script->Stop();
  t.script->RefillFuel(4);
  f.run(5);
  EXPECT_TRUE(t.lowFuel->activeSelf());
  const float left = t.bar->fillAmount();
  t.script->Stop();
  EXPECT_FALSE(t.lowFuel->activeSelf());
  f.run(5);
  EXPECT_FLOAT_EQ(t.bar->fillAmount(), left);
  EXPECT_FALSE(Constants::isLevelFail);
}

struct DrivenTank {
  VehicleFuelScript* script = nullptr;
  bl::Object* panel = nullptr;
  bl::Image* image = nullptr;
  bl::Object* failed = nullptr;
};

// The gauge panel starts hidden, so a test can tell that the script shows it. As with the timed
// tank, the fuel object is activated once its fields are set.
DrivenTank makeDrivenTank(LevelFixture& f, float totalTime) {
  DrivenTank t;
  t.panel = f.engine.createObject("FuelGauge", nullptr, false);
  t.image = f.engine.createObject("Fill", &t.panel->transform())->addComponent<bl::Image>();
  t.failed = f.engine.createObject("LevelFailed", nullptr, false);
  bl::Object* fuel = f.engine.createObject("Fuel", nullptr, false);
  t.script = fuel->addComponent<VehicleFuelScript>();
  t.script->fuelImage = t.image;
  t.script->totalTime = totalTime;
  t.script->levelFailedDialog = t.failed;
  fuel->setActive(true);
  return t;
}

// The rewind's 3 s must not count: about 2.05 s are used before it and 1.9 s after, 3.95 of 4, so
// the level still runs. The last 0.2 s take it past 4.
TEST(FuelTest, ADrivenTankFailsAtOnceWhenEmptyAndPausesDuringARewind) {
  LevelFixture f;
  DrivenTank t = makeDrivenTank(f, 4);
  f.run(0.05);
  EXPECT_TRUE(t.panel->activeSelf());
  f.run(2);
  const float half = t.image->fillAmount();
  EXPECT_NEAR(half, 0.5f, 0.03f);
  Constants::isRewinding = true;
  f.run(3);
  EXPECT_FLOAT_EQ(t.image->fillAmount(), half);
  Constants::isRewinding = false;
  f.run(1.9);
  EXPECT_FALSE(Constants::isLevelFail);
  f.run(0.2);
  EXPECT_TRUE(Constants::isLevelFail);
  EXPECT_EQ(Constants::levelFailedText, "You ran out of fuel");
  EXPECT_TRUE(t.failed->activeSelf()) << "no wait, unlike the timed tank";
}

TEST(FuelTest, ADrivenTankIsPutAwayAtTheFirstScriptedSequence) {
  LevelFixture f;
  DrivenTank t = makeDrivenTank(f, 100);
  f.run(0.5);
  Constants::ignoreCollision = true;
  f.run(0.1);
  EXPECT_FALSE(t.script->object().activeSelf());
  EXPECT_FALSE(t.panel->activeSelf());
  Constants::ignoreCollision = false;
  // Twice the tank's 100 s, with the flag cleared again: a tank that had resumed would be dry by
  // now and have failed the level.
  f.run(200);
  EXPECT_FALSE(Constants::isLevelFail) << "finished for the level";
}

// Dividing by a total of 0 would give a fill that isn't a number. The script is expected to log
// the error and take the ordinary path of an empty tank, failure included.
TEST(FuelTest, ADrivenTankWithoutDriveTimeIsAnEmptyTankNotADivisionByZero) {
  LevelFixture f;
  DrivenTank t = makeDrivenTank(f, 0);
  f.run(0.1);
  EXPECT_TRUE(f.loggedError("'totalTime' is 0"));
  EXPECT_FLOAT_EQ(t.image->fillAmount(), 0);
  EXPECT_TRUE(Constants::isLevelFail);
  EXPECT_EQ(Constants::levelFailedText, "You ran out of fuel");
}

TEST(FuelTest, SetFuelLeftTakesAShareOfTheTankAndRefusesAnythingElse) {
  LevelFixture f;
  DrivenTank t = makeDrivenTank(f, 100);
  f.run(0.05);
  t.script->object().sendMessage("SetFuelLeft", 0.25f);
  EXPECT_FLOAT_EQ(t.image->fillAmount(), 0.25f);
  // NaN compares false with both bounds, so a check for "below 0 or above 1" would let it through.
  // No frame runs between the messages, so the drain can't change the 0.25 being compared.
  for (float bad : {-0.1f, 1.5f, std::nanf("")}) {
    t.script->object().sendMessage("SetFuelLeft", bad);
    EXPECT_FLOAT_EQ(t.image->fillAmount(), 0.25f) << bad;
  }
  EXPECT_TRUE(f.loggedError("is not a share of the tank"));
  EXPECT_FALSE(Constants::isLevelFail);
}

// Counts the two messages the bay sends when it hands the bus back. One probe sits on the bus for
// "EnableSounds" and another on the input manager for "Reset".
class FuelBusProbe : public bl::Component {
 public:
  int sounds = 0, resets = 0;
  void EnableSounds() { ++sounds; }
  void Reset() { ++resets; }
  static void describe(bl::TypeBuilder<FuelBusProbe>& t) {
    t.message("EnableSounds", &FuelBusProbe::EnableSounds).message("Reset", &FuelBusProbe::Reset);
  }
};

struct FuelBay {
  test::BaySignObjects signs;
  Tank tank;
  FuelSpotCollider* spot = nullptr;
  test::BayBus bus;
  // One material held by both the test and the bay, so the test sees the colour the bay puts on
  // it.
  std::shared_ptr<bl::Material> glass = std::make_shared<bl::Material>();
  bl::Object* camera = nullptr;
  bl::Object* controls = nullptr;
  FuelBusProbe* busProbe = nullptr;
  FuelBusProbe* input = nullptr;
};

// The group stays inactive until the spot has all its objects. buildBayParts must run before
// "RepositionPoint" is looked up, as the group is empty until then. The bus starts far from the
// bay, so physics adds no contacts to those the tests send by hand.
FuelBay makeFuelBay(LevelFixture& f) {
  FuelBay b;
  f.engine.types().add<FuelBusProbe>("FuelBusProbe");
  b.signs = test::makeBaySigns(f);
  b.tank = makeTank(f);
  b.controls = f.engine.createObject("Controls");
  b.input = f.engine.createObject("InputManager")->addComponent<FuelBusProbe>();
  b.glass->color = {0.4f, 0.5f, 0.6f, 1};
  bl::Object* group = f.engine.createObject("fuel Gas Station", nullptr, false);
  bl::Object* volume = buildBayParts(f.engine, *group, {{50, 0, -20}, 0, {2, 9}});
  b.camera = f.engine.createObject("SpotCamera", &group->transform(), false);
  b.spot = volume->addComponent<FuelSpotCollider>();
  b.spot->controlsUI = b.controls;
  b.spot->gamePlayUI = f.engine.find("HUD");
  b.spot->fuelScript = b.tank.script;
  b.spot->parkingFiller = b.signs.filler;
  b.spot->parkingFillerBg = b.signs.fillerBg;
  b.spot->caution = b.signs.caution;
  b.spot->turnAround = b.signs.turnAround;
  b.spot->spotCam = b.camera;
  b.spot->busGlass = b.glass;
  b.spot->repositionPoint = &group->transform().find("RepositionPoint")->object();
  b.spot->fuel = 120;
  group->setActive(true);
  b.bus = test::makeBayBus(f, 0, {-200, 1.2f, 200});
  b.busProbe = b.bus.root->addComponent<FuelBusProbe>();
  return b;
}

// Reports all wheels as entered, then keeps one wheel's stay going for 3 s of frames, since the
// bay needs the bus to remain before it takes over. Calling the handlers directly avoids having to
// park the bus precisely.
void fillFuelBay(LevelFixture& f, FuelBay& b) {
  for (bl::Collider* w : b.bus.wheels) b.spot->onTriggerEnter(*w);
  for (double t = 0; t < 3; t += test::kLevelFrame) {
    b.spot->onTriggerStay(*b.bus.wheels[0]);
    f.engine.runFrame(test::kLevelFrame);
  }
}

// Follows the takeover from the moment the bay is filled: by 0.6 s the bus is at the reposition
// point with the controls hidden, by 1.2 s the tank has the bay's 120 s, and by 3.8 s everything
// is handed back.
TEST(FuelTest, TheFuelBayTakesTheBusOverRefillsAndHandsItBack) {
  LevelFixture f;
  FuelBay b = makeFuelBay(f);
  fillFuelBay(f, b);
  ASSERT_TRUE(b.spot->isOnSpot());
  EXPECT_TRUE(b.bus.root->getComponent<bl::RigidBody>()->isKinematic());
  f.run(0.6);
  EXPECT_NEAR(b.bus.root->transform().position().x, 50, 1e-3);
  EXPECT_NEAR(b.bus.root->transform().position().z, -20, 1e-3);
  EXPECT_TRUE(b.camera->activeSelf());
  EXPECT_TRUE(Constants::ignoreCollision);
  EXPECT_FALSE(b.controls->activeSelf());
  EXPECT_EQ(b.glass->color, (bl::Color{0, 0, 0, 1}));
  f.run(0.6);
  EXPECT_FLOAT_EQ(b.tank.script->tankSeconds(), 120) << "the bay's refill";
  f.run(2.6);
  EXPECT_FALSE(b.bus.root->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_EQ(b.busProbe->sounds, 1);
  EXPECT_EQ(b.input->resets, 1);
  EXPECT_FALSE(Constants::ignoreCollision);
  EXPECT_EQ(b.glass->color, (bl::Color{0.4f, 0.5f, 0.6f, 1}));
  EXPECT_FALSE(b.camera->activeSelf());
  EXPECT_TRUE(b.controls->activeSelf());

  // Every wheel out, then in again: the bay refuels once more.
  for (bl::Collider* w : b.bus.wheels) b.spot->onTriggerExit(*w);
  EXPECT_FALSE(b.spot->isOnSpot());
  // A second fill must work from a fresh start, which is why the exits are sent first and
  // isOnSpot() is seen to turn false.
  fillFuelBay(f, b);
  EXPECT_TRUE(b.spot->isOnSpot());
}

// The glass material outlives the bay, so a black left on it would show wherever it is used.
// Deactivating the group ends the refuelling before its normal restore at the handover.
TEST(FuelTest, ARefuellingCutShortGivesTheSharedGlassItsColourBack) {
  LevelFixture f;
  FuelBay b = makeFuelBay(f);
  fillFuelBay(f, b);
  f.run(0.7);
  // Must hold before the bay is switched off; without the black glass the last check would pass
  // even if nothing were restored.
  ASSERT_EQ(b.glass->color, (bl::Color{0, 0, 0, 1}));
  b.spot->object().parent()->setActive(false);
  EXPECT_EQ(b.glass->color, (bl::Color{0.4f, 0.5f, 0.6f, 1}));
}

}  // namespace
}  // namespace busline
