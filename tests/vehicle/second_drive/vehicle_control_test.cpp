/*
 * Drives a whole test car through the engine, with key presses and simulated time, and checks what
 * VehicleControl does to its wheels, sounds and flags. Two static formulas, steering lock and
 * turbo pitch, are checked directly without a car. The other tests build a TestCarRun, which owns
 * the engine, the ground and the car; settings have to be changed through its callback, before the
 * first frame. Tests that need the engine running let the car settle for a moment and then press
 * the ignition key twice.
 */
#include "vehicle/second_drive/vehicle_control.h"

#include <cmath>

#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"

namespace busline {
namespace {

using test::LevelFixture;

struct TestCarRun {
  LevelFixture f;
  bl::Object* ground = nullptr;
  bl::Object* car = nullptr;
  VehicleControl* control = nullptr;

  // `adjust` changes the car's settings before its first frame.
  template <class Adjust>
  explicit TestCarRun(Adjust adjust) {
    ground = f.engine.createObject("Ground");
    ground->transform().setPosition({0, -1, 0});
    // Two units high and centred at y = -1, so the top of the ground is at y = 0.
    ground->addComponent<bl::BoxCollider>()->setSize({200, 2, 200});
    car = f.engine.instantiate("Test/TestCar");
    control = car->getComponent<VehicleControl>();
    adjust(*this);
  }
  TestCarRun() : TestCarRun([](TestCarRun&) {}) {}

  // Uses two frames, one with the key down and one with it up, so that a second tap of the same
  // key counts as a new press.
  void tap(const char* key) {
    auto* input = f.engine.system<bl::Input>();
    input->pressKey(key);
    f.engine.runFrame(test::kLevelFrame);
    input->releaseKey(key);
    f.engine.runFrame(test::kLevelFrame);
  }
  // The first press only switches the ignition on and the second starts the engine. Calling this
  // with the engine running would stop it with the first press.
  void startEngine() {
    tap("i");
    tap("i");
  }
  bl::AudioSource* sound(const char* name) {
    return car->transform().find(std::string("Sounds/") + name)->object().getComponent<bl::AudioSource>();
  }
};

TEST(VehicleControl, SteeringLockNarrowsWithSpeed) {
  struct Case {
    float kmh, lock;
  };
  // Below 100 km/h the lock is 13 - kmh / 10, giving 8 at 50 and 3.001 at 99.99. At 100 it drops
  // straight to 2 instead of passing through 3, so the cases sit close to both sides of that step.
  for (const Case c :
       {Case{0, 13}, Case{50, 8}, Case{99, 3.1f}, Case{99.99f, 3.001f}, Case{100, 2}, Case{180, 2}}) {
    EXPECT_NEAR(VehicleControl::steeringLock(c.kmh), c.lock, 1e-3) << c.kmh;
  }
}

TEST(VehicleControl, TurboPitchIsCappedAndSurvivesAZeroShiftPoint) {
  struct Case {
    float rpm, gearUp, pitch;
  };
  // The pitch is 0.5 + |rpm| / gearUp, capped at 2: 1500 / 3000 gives 1, and 9000 / 3000 would
  // give 3.5. With a shift point of 0 the quotient is left out and 0.5 remains, even for 0 / 0,
  // which would be NaN.
  for (const Case c : {Case{1500, 3000, 1.0f}, Case{-1500, 3000, 1.0f}, Case{9000, 3000, 2.0f},
                       Case{1500, 0, 0.5f}, Case{0, 0, 0.5f}}) {
    const float pitch = VehicleControl::turboPitch(c.rpm, c.gearUp);
    EXPECT_TRUE(std::isfinite(pitch));
    EXPECT_NEAR(pitch, c.pitch, 1e-4) << c.rpm << " / " << c.gearUp;
  }
}

TEST(VehicleControl, ThreeIgnitionPressesTurnStartAndStop) {
  TestCarRun run;
  run.f.run(0.2);
  run.tap("i");
  EXPECT_TRUE(run.control->ignP1);
  EXPECT_FALSE(run.control->engineIsOn);
  run.tap("i");
  EXPECT_TRUE(run.control->IgnP2);
  EXPECT_TRUE(run.control->engineIsOn);
  EXPECT_TRUE(run.sound("Idle")->isPlaying());
  run.tap("i");
  EXPECT_FALSE(run.control->engineIsOn);
  EXPECT_FALSE(run.control->ignP1);
  EXPECT_FALSE(run.control->IgnP2);
  run.f.run(0.05);
  EXPECT_FALSE(run.sound("Idle")->isPlaying());
}

TEST(VehicleControl, TheIdleSoundIsStartedOnceNotEveryFrame) {
  TestCarRun run;
  run.f.run(0.2);
  run.startEngine();
  run.f.run(0.5);
  // A restart every frame would hold it at the clip's first frame.
  EXPECT_GT(run.sound("Idle")->time(), 0.3f);
}

TEST(VehicleControl, DrivesOffAndBrakesToAStop) {
  TestCarRun run;
  run.f.run(0.5);
  run.startEngine();
  auto* input = run.f.engine.system<bl::Input>();
  input->pressKey("w");
  run.f.run(3);
  EXPECT_GT(run.control->currentSpeed, 10);
  EXPECT_GT(run.car->transform().position().z, 3);
  input->releaseKey("w");
  input->pressKey("space");
  run.f.run(4);
  EXPECT_LT(run.control->currentSpeed, 1);
}

TEST(VehicleControl, BelowTheReverseLimitARestingCarIsHeld) {
  // Drive needs a speed above maxRevSpeed: a car standing still below it never pulls away.
  TestCarRun run([](TestCarRun& r) { r.control->maxRevSpeed = 5; });
  run.f.run(0.5);
  run.startEngine();
  run.f.engine.system<bl::Input>()->pressKey("w");
  run.f.run(1);
  EXPECT_FLOAT_EQ(run.control->RL->motorTorque, 0);
  // No drive is not enough: the full brake torque is applied as well, so the car cannot roll.
  EXPECT_FLOAT_EQ(run.control->RL->brakeTorque, static_cast<float>(run.control->brakeTorque));
  EXPECT_LT(run.control->currentSpeed, 1);
}

TEST(VehicleControl, TakesItsOwnCentreOfMassMarker) {
  TestCarRun run([](TestCarRun& r) {
    // Another "COM" earlier in the scene, as a second vehicle would have.
    bl::Object* decoy = r.f.engine.createObject("COM");
    decoy->transform().setPosition({0, 9, 9});
    // At scale 2 the marker's local position and its offset from the car differ by a factor of
    // two, so using the local position unscaled would fail.
    r.car->transform().setLocalScale({2, 2, 2});
  });
  run.f.run(0.1);
  const bl::Vec3 com = run.car->getComponent<bl::RigidBody>()->centerOfMass();
  const bl::Vec3 marker = run.car->transform().find("Chassis/COM")->localPosition();
  EXPECT_NEAR(com.y, marker.y * 2, 1e-4);
  EXPECT_NEAR(com.z, marker.z * 2, 1e-4);
}

TEST(VehicleControl, RefusesGearListsItCannotUse) {
  struct Case {
    const char* name;
    std::vector<float> ratios;
    int gear;
  };
  // With two ratios the valid gears are 0 and 1, so 2 is just past the end and -1 just before the
  // start. An empty list has no valid gear, not even 0.
  for (const Case& c : {Case{"empty", {}, 0}, Case{"above", {3, 2}, 2}, Case{"below", {3, 2}, -1}}) {
    SCOPED_TRACE(c.name);
    // Capturing c by reference is fine because the callback runs inside the constructor, while the
    // loop's case still exists.
    TestCarRun run([&c](TestCarRun& r) {
      r.control->gearRatio = c.ratios;
      r.control->currentGear = c.gear;
    });
    run.f.run(0.1);
    // The ignition is pressed after the control has switched itself off, to show that the keys no
    // longer reach the engine.
    run.startEngine();
    run.f.run(0.1);
    EXPECT_FALSE(run.control->enabled());
    EXPECT_TRUE(run.f.loggedError("VehicleControl on 'TestCar"));
    EXPECT_FALSE(run.control->engineIsOn);
  }
}

TEST(VehicleControl, ManualGearsStayWithinTheList) {
  TestCarRun run;
  run.f.run(0.2);
  run.tap("m");
  EXPECT_TRUE(run.control->isManual);
  // Eight presses must be enough to reach the end and push against it. From gear 0 that holds for
  // a list of up to nine ratios; a longer one needs more presses here.
  for (int i = 0; i < 8; ++i) run.tap("a");
  EXPECT_EQ(run.control->currentGear, static_cast<int>(run.control->gearRatio.size()) - 1);
  for (int i = 0; i < 8; ++i) run.tap("z");
  EXPECT_EQ(run.control->currentGear, 0);
  run.tap("n");
  EXPECT_FALSE(run.control->isManual);
}

}  // namespace
}  // namespace busline
