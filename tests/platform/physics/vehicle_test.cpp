// The test vehicle on the physics test ground: drive, brake, turn, hold, slide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics_fixture.h"
#include "devscenes/test_vehicle_driver.h"
#include "platform/physics/wheel_collider.h"

namespace bl::test {
namespace {

constexpr float kWheelbase = 7.0f;  // m, of the test vehicle

// Loads the ground and vehicle into a fresh engine for each instance. The constructor uses EXPECT
// because gtest's ASSERT macros return from the function and can't be used in constructors. After
// a failed load the pointers stay null.
struct TestGround : PhysicsFixture {
  Object* vehicle = nullptr;
  TestVehicleDriver* driver = nullptr;
  RigidBody* body = nullptr;

  TestGround() {
    vehicle = loadTestGround();
    EXPECT_NE(vehicle, nullptr);
    EXPECT_EQ(errors(), 0);
    driver = vehicle ? vehicle->getComponent<TestVehicleDriver>() : nullptr;
    body = vehicle ? vehicle->getComponent<RigidBody>() : nullptr;
  }
  // Seconds of simulation.
  void run(float seconds) { steps(static_cast<int>(std::lround(seconds / 0.02f))); }
  // Drives up to a speed under cruise control, straight ahead.
  void driveUpTo(float kmh) {
    // The brake is released first, or the motor would work against it. The loop gives up after
    // 3000 steps, 60 s of simulation, so a test that depends on the speed must check it. Motor and
    // cruise control stay on afterwards, and a following run() keeps driving.
    driver->brakeTorque = 0;
    driver->motorTorque = 6000;
    driver->cruiseSpeed = kmh;
    for (int i = 0; i < 3000 && driver->speed < kmh - 0.5f; ++i) steps(1);
  }
  WheelCollider* rearLeft() const { return driver->rearWheels[0].get(); }
};

TEST(TestVehicle, StandsStillWithALightBrakeOnFlatGroundAndOnTheSlope) {
  for (bool slope : {false, true}) {
    SCOPED_TRACE(slope ? "5 % slope" : "flat");
    TestGround g;
    ASSERT_NE(g.driver, nullptr);
    if (slope) {
      // On the slope's middle, facing up it.
      g.vehicle->transform().setPosition({-100, 3.0f, 0});
      // The pitch is atan(0.05) = 2.8624 degrees, which lines the vehicle up with the 5 % slope;
      // the negative sign raises the nose.
      g.vehicle->transform().setEulerAngles({-2.8624f, 0, 0});
    }
    // The test relies on the brake torque the vehicle is loaded with and doesn't set it, so a
    // changed default must show up here.
    ASSERT_EQ(g.driver->brakeTorque, 100);
    // The suspension needs time to come to rest before the reference position is taken.
    g.run(2);
    Vec3 settled = g.vehicle->transform().position();
    float heightJitter = 0;
    for (int i = 0; i < 500; ++i) {
      g.steps(1);
      // The height is compared on each of the 500 steps, 10 s in all, because a bounce could end
      // near where it began.
      heightJitter = std::max(heightJitter, std::fabs(g.vehicle->transform().position().y - settled.y));
    }
    Vec3 after = g.vehicle->transform().position();
    EXPECT_LT(distance(xz(after), xz(settled)), 0.005f) << settled << " -> " << after;
    EXPECT_LT(heightJitter, 0.002f);
    EXPECT_LT(length(g.body->velocity()), 0.01f);
    for (const auto& w : g.driver->rearWheels) EXPECT_TRUE(w->isGrounded());
  }
}

TEST(TestVehicle, AcceleratesUnderMotorTorqueAndStopsUnderBrakeTorque) {
  TestGround g;
  g.driver->brakeTorque = 0;
  g.driver->motorTorque = 3000;  // on each rear wheel: 12 kN at the road for 12 t, 1 m/s^2
  g.run(5);
  // The driver's speed is in km/h: 5 s at 1 m/s^2 should give 5 m/s, or 18 km/h.
  EXPECT_NEAR(g.driver->speed / 3.6f, 5.0f, 0.5f);
  EXPECT_GT(g.rearLeft()->rpm(), 0);
  WheelHit hit;
  ASSERT_TRUE(g.rearLeft()->getGroundHit(hit));
  EXPECT_GT(hit.forwardSlip, 0);  // a driven tyre turns a little faster than the road
  // A quarter of the weight is 29430 N; the tolerance leaves room for load that shifts between the
  // axles while accelerating.
  EXPECT_NEAR(hit.force, 12000 * 9.81f / 4, 2000);
  float stopStart = g.vehicle->transform().position().z;
  g.driver->motorTorque = 0;
  g.driver->brakeTorque = 6000;  // 48 kN: 4 m/s^2, 3 m to stop from 5 m/s
  g.run(4);
  EXPECT_LT(std::fabs(g.driver->speed), 0.05f);
  // From 5 m/s at 4 m/s^2 the distance is 25 / 8 = 3.1 m, plus a little for the brake force to
  // build up.
  EXPECT_NEAR(g.vehicle->transform().position().z - stopStart, 3.2f, 0.6f);
  Vec3 stopped = g.vehicle->transform().position();
  g.run(2);
  EXPECT_LT(distance(stopped, g.vehicle->transform().position()), 0.005f);
}

TEST(TestVehicle, TurnsOnTheBicycleModelRadiusAtTenKmh) {
  for (float steer : {15.0f, -25.0f}) {
    SCOPED_TRACE(steer);
    TestGround g;
    g.driver->steerAngle = steer;
    g.driveUpTo(10);
    g.run(4);
    // Radius of the rear axle's path from the yaw rate, against L / tan(steer).
    Vec3 velocity = g.body->velocity();
    float yawRate = g.body->angularVelocity().y * kDeg2Rad;
    float speedAtCentre = length(velocity);
    float comToRearAxle = 3.5f;
    float radiusAtCentre = speedAtCentre / std::fabs(yawRate);
    // The centre of mass, the rear axle and the turning centre form a right triangle, so the
    // axle's radius is the shorter side. The max() keeps rounding or a very tight turn from giving
    // sqrt a negative number.
    float rearAxleRadius =
        std::sqrt(std::max(radiusAtCentre * radiusAtCentre - comToRearAxle * comToRearAxle, 0.0f));
    // 7 / tan(15) is 26.1 m and 7 / tan(25) is 15.0 m, so the 10 % tolerance allows about 2.6 m
    // and 1.5 m.
    float bicycle = kWheelbase / std::tan(std::fabs(steer) * kDeg2Rad);
    EXPECT_NEAR(rearAxleRadius, bicycle, 0.1f * bicycle);
    EXPECT_EQ(yawRate > 0, steer > 0);  // positive steer turns right (clockwise from above)
    EXPECT_NEAR(g.driver->speed, 10, 1);
  }
}

TEST(TestVehicle, SlidesSidewaysInAHandbrakeTurnNotDrivingStraight) {
  TestGround g;
  g.driveUpTo(60);
  // driveUpTo() may give up early, and a slow vehicle would make the slide below meaningless.
  ASSERT_GT(g.driver->speed, 59);
  float straightSlip = 0;
  for (int i = 0; i < 50; ++i) {
    g.steps(1);
    for (const auto& w : g.driver->rearWheels) {
      WheelHit hit;
      ASSERT_TRUE(w->getGroundHit(hit));
      straightSlip = std::max(straightSlip, std::fabs(hit.sidewaysSlip));
    }
  }
  EXPECT_LT(straightSlip, 0.5f);
  // Cruise control and motor are switched off first, so that nothing drives the wheels against the
  // handbrake.
  g.driver->cruiseSpeed = 0;
  g.driver->motorTorque = 0;
  g.driver->handbrakeTorque = 20000;
  g.driver->steerAngle = 20;
  float turnSlip = 0;
  for (int i = 0; i < 100; ++i) {
    g.steps(1);
    turnSlip = std::max(turnSlip, g.driver->sidewaysSlip);
  }
  EXPECT_GT(turnSlip, 5.0f);
  // It slides to a stop on its wheels, upright.
  g.run(6);
  EXPECT_LT(length(g.body->velocity()), 0.1f);
  EXPECT_GT(g.vehicle->transform().up().y, 0.99f);
}

TEST(TestVehicle, DrivesOverTheKerbAndIntoTheWallWithoutBlowingUp) {
  TestGround g;
  // Across the kerb at x = 30, then head-on into the wall at x = -30, z = 40.
  g.vehicle->transform().setPosition({30, 0, 0});
  g.driveUpTo(15);
  g.run(6);
  // 6 s near 15 km/h cover roughly 25 m, and the run-up in driveUpTo() adds a few more, so falling
  // short means the kerb held the vehicle back.
  EXPECT_GT(g.vehicle->transform().position().z, 25);
  EXPECT_GT(g.vehicle->transform().up().y, 0.98f);
  EXPECT_LT(std::fabs(g.vehicle->transform().position().x - 30), 0.5f);

  TestGround h;
  h.vehicle->transform().setPosition({-30, 0, 30});
  h.driveUpTo(12);
  h.run(4);  // pushing against the wall
  Vec3 p = h.vehicle->transform().position();
  // The wall's face is at 39.5 and the nose 5 m ahead of the vehicle's position, which gives 34.5,
  // plus 0.2 m for penetration under load.
  EXPECT_LT(p.z, 40 - 0.5f - 5 + 0.2f);  // the body's nose stops at the wall's face
  EXPECT_GT(p.z, 30);
  EXPECT_LT(length(h.body->velocity()), 1.0f);
  EXPECT_LT(std::fabs(p.y), 0.3f);
  EXPECT_GT(h.vehicle->transform().up().y, 0.98f);
}

TEST(TestVehicle, DrivesThroughTheTriggerBoxWithItsWheels) {
  TestGround g;
  // Sorts colliders by name: those starting with "Wheel" count as wheels, and whatever else enters
  // counts as body. A collider that left and entered again would push the totals past 4 and 1.
  struct Counter : Component {
    int wheels = 0, body = 0;
    void onTriggerEnter(Collider& c) override {
      (c.object().name().rfind("Wheel", 0) == 0 ? wheels : body)++;
    }
  };
  auto* counter = g.engine.find("TriggerBox")->addComponent<Counter>();
  g.driveUpTo(20);
  g.run(3);
  EXPECT_EQ(counter->wheels, 4);
  EXPECT_EQ(counter->body, 1);
}

TEST(TestVehicle, TheSameScriptGivesTheSameTrajectoryBitForBit) {
  // Each call builds its own engine, world and vehicle, so the second run can't inherit state from
  // the first.
  auto drive = []() {
    TestGround g;
    std::vector<float> trace;
    g.driver->SetBrakeTorque(0);
    g.driver->SetMotorTorque(4000);
    for (int i = 0; i < 600; ++i) {
      // At 0.02 s a step, the inputs change after 3, 6 and 8 s of a 12 s drive.
      if (i == 150) g.vehicle->sendMessage("SetSteerAngle", 12.0f);
      if (i == 300) g.vehicle->sendMessage("SetHandbrakeTorque", 15000.0f);
      if (i == 400) g.vehicle->sendMessage("SetSteerAngle", -30.0f);
      g.steps(1);
      Vec3 p = g.vehicle->transform().position();
      Quat q = g.vehicle->transform().rotation();
      trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, g.rearLeft()->rpm()});
    }
    return trace;
  };
  std::vector<float> first = drive();
  std::vector<float> second = drive();
  ASSERT_EQ(first.size(), second.size());
  // memcmp compares the bits, so even 0 against -0 counts as a difference. It reads the same
  // number of bytes from both traces, which is why their sizes are asserted first.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // Each step adds eight floats, so this is z in the last sample. Without it, two runs that both
  // stood still would pass.
  EXPECT_GT(std::fabs(first[first.size() - 8 + 2]), 10);  // it did drive somewhere
}

}  // namespace
}  // namespace bl::test
