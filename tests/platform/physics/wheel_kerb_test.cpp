// Wheels against a kerb: the test vehicle driven at a 15 cm step at a few speeds and throttles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "devscenes/test_vehicle_driver.h"
#include "physics_fixture.h"
#include "platform/physics/wheel_collider.h"

namespace bl::test {
namespace {

constexpr float kKerbZ = 20;  // m, the step's face, across the whole way
constexpr float kKerbHeight = 0.15f;
constexpr float kAxleZ = 3.5f;  // m from the vehicle's root to each axle

struct KerbRun {
  float speedBefore = 0;  // km/h, as the front wheels meet the kerb
  float speedAfter = 0;   // km/h, once the rear wheels are up too (or at the end)
  float frontAxleZ = 0;   // m, the furthest the front axle got
  bool climbed = false;   // both axles on the top
  float peakDecel = 0;    // m/s^2, the hardest jolt back
};

// Cruises at `kmh` with at most `torque` on each driven wheel (0: coasts from 2 m before the kerb).
KerbRun driveAtKerb(float kmh, float torque) {
  PhysicsFixture f;
  f.ground();
  f.box("Pavement", {0, kKerbHeight * 0.5f, kKerbZ + 15}, {40, kKerbHeight, 30});
  f.engine.addAssetFolder(BUSLINE_ASSETS_DIR);
  Object* v = f.engine.instantiate("Test/TestVehicle");
  EXPECT_NE(v, nullptr);
  KerbRun run;
  if (!v) return run;
  v->transform().setPosition({0, 0, kKerbZ - kAxleZ - std::max(12.0f, kmh * 1.5f)});
  auto* driver = v->getComponent<TestVehicleDriver>();
  driver->brakeTorque = 0;
  driver->motorTorque = torque > 0 ? torque : 8000;
  driver->cruiseSpeed = kmh;
  driver->cruiseGain = 1e5f;  // all the torque allowed as soon as the speed drops
  auto frontZ = [&] { return v->transform().position().z + kAxleZ; };
  for (int i = 0; i < 3000 && frontZ() < kKerbZ - 2; ++i) f.steps(1);
  if (torque == 0) driver->cruiseSpeed = driver->motorTorque = 0;
  float lastSpeed = driver->speed;
  for (int i = 0; i < 1000 && !run.climbed; ++i) {
    f.steps(1);
    if (frontZ() < kKerbZ - 0.4f) run.speedBefore = driver->speed;
    run.frontAxleZ = std::max(run.frontAxleZ, frontZ());
    run.peakDecel = std::max(run.peakDecel, (lastSpeed - driver->speed) / 3.6f / 0.02f);
    lastSpeed = driver->speed;
    run.climbed = frontZ() - 2 * kAxleZ > kKerbZ + 0.6f;
  }
  run.speedAfter = driver->speed;
  return run;
}

TEST(WheelKerb, HoldsBackAWeakPushAndGivesWayToThrottleOrSpeed) {
  struct Case {
    const char* what;
    float kmh, torque;
    bool climbs;
    float minSpeedLoss, maxSpeedLoss;  // km/h across the kerb, when it climbs
    float minJolt;                     // m/s^2
  };
  const Case cases[] = {
      {"creeping on a light throttle", 3, 1500, false, 0, 0, 0},
      {"creeping on full throttle", 3, 8000, true, -10, 10, 0},
      {"rolling at 15 km/h on a light throttle", 15, 1500, true, 0.5f, 8, 3},
      {"coasting at 30 km/h", 30, 0, true, 2, 10, 10},
      {"coasting at 50 km/h", 50, 0, true, 1, 12, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KerbRun r = driveAtKerb(c.kmh, c.torque);
    EXPECT_NEAR(r.speedBefore, c.kmh, c.kmh * 0.2f + 0.5f);
    EXPECT_EQ(r.climbed, c.climbs) << "front axle got " << r.frontAxleZ - kKerbZ << " m past the face";
    if (!c.climbs) {
      // Stopped with the tyres against the face, not half way up it.
      EXPECT_LT(r.frontAxleZ, kKerbZ - 0.2f);
      EXPECT_NEAR(r.speedAfter, 0, 0.5f);
      continue;
    }
    const float loss = r.speedBefore - r.speedAfter;
    EXPECT_GE(loss, c.minSpeedLoss) << r.speedBefore << " -> " << r.speedAfter << " km/h";
    EXPECT_LE(loss, c.maxSpeedLoss) << r.speedBefore << " -> " << r.speedAfter << " km/h";
    EXPECT_GE(r.peakDecel, c.minJolt);
  }
}

TEST(WheelKerb, ReversingOntoAKerbMeetsItWithTheRearWheels) {
  for (float torque : {1500.0f, 8000.0f}) {
    SCOPED_TRACE(torque);
    PhysicsFixture f;
    f.ground();
    f.box("Pavement", {0, kKerbHeight * 0.5f, kKerbZ + 15}, {40, kKerbHeight, 30});
    f.engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    Object* v = f.engine.instantiate("Test/TestVehicle");
    ASSERT_NE(v, nullptr);
    // Facing away from the kerb, the rear axle 1 m short of it: no run-up to climb it with.
    v->transform().setPose({0, 0, kKerbZ - kAxleZ - 1}, fromEuler(0, 180, 0));
    auto* driver = v->getComponent<TestVehicleDriver>();
    driver->brakeTorque = 0;
    driver->motorTorque = -torque;
    f.steps(6 * 50);
    const float rearAxleZ = v->transform().position().z + kAxleZ;
    if (torque < 4000) {
      EXPECT_LT(rearAxleZ, kKerbZ - 0.2f) << "a light push backs the tyres against the face and no further";
    } else {
      EXPECT_GT(rearAxleZ, kKerbZ + 1) << "a hard one reverses up onto the pavement";
    }
  }
}

}  // namespace
}  // namespace bl::test
