// Rolling resistance of wheel colliders: a 10 t box on four wheels coasting
// on flat ground and standing, brakes off, on gentle and steep grades.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/math/quat.h"
#include "platform/physics/wheel_collider.h"

namespace bl::test {
namespace {

constexpr float kStepsPerSecond = 50;

struct RollingFixture : PhysicsFixture {
  Object* body = nullptr;
  RigidBody* rb = nullptr;

  // Ground tilted by `gradeDegrees` about x (rising along +z), the vehicle on it facing +z.
  RollingFixture(float rollingResistance, float gradeDegrees) {
    const Quat tilt = fromEuler(-gradeDegrees, 0, 0);
    Object* ground = box("Ground", {}, {60, 2, 1200});
    ground->transform().setPose(tilt * Vec3{0, -1, 0}, tilt);
    body = engine.createObject("Vehicle", nullptr, false);
    body->transform().setPose(tilt * Vec3{0, 0.05f, 0}, tilt);
    auto* hull = body->addComponent<BoxCollider>();
    hull->setSize({2.4f, 2, 9});
    hull->setCenter({0, 1.7f, 0});
    rb = body->addComponent<RigidBody>();
    rb->setMass(10000);
    for (Vec3 p : {Vec3{-1, 0.65f, 3}, Vec3{1, 0.65f, 3}, Vec3{-1, 0.65f, -3}, Vec3{1, 0.65f, -3}}) {
      Object* o = engine.createObject("Wheel", &body->transform(), true);
      o->transform().setLocalPosition(p);
      auto* w = o->addComponent<WheelCollider>();
      w->radius = 0.5f;
      w->mass = 60;
      w->suspensionDistance = 0.3f;
      w->rollingResistance = rollingResistance;
    }
    body->setActive(true);
    steps(100);  // settle on the springs
  }
  float forwardSpeed() const { return dot(rb->velocity(), body->transform().forward()); }
};

TEST(WheelRollingResistance, ACoastingVehicleComesToRestOnFlatGround) {
  struct Case {
    float resistance;
    float restWithin;  // s, 0: still rolling after the whole run
  };
  // Slowing by about resistance * g: from 8 m/s, 0.03 stops in under 30 s; none rolls on.
  for (const Case c : {Case{0.03f, 30}, Case{0.08f, 12}, Case{0, 0}}) {
    SCOPED_TRACE(c.resistance);
    RollingFixture f(c.resistance, 0);
    f.rb->setVelocity(f.body->transform().forward() * 8.0f);
    float restAt = -1;
    for (int i = 0; i < 60 * kStepsPerSecond && restAt < 0; ++i) {
      f.steps(1);
      if (std::fabs(f.forwardSpeed()) < 0.01f) restAt = static_cast<float>(i + 1) / kStepsPerSecond;
    }
    if (c.restWithin > 0) {
      ASSERT_GT(restAt, 0) << "still rolling at " << f.forwardSpeed() << " m/s";
      EXPECT_LT(restAt, c.restWithin);
      // At rest it stays at rest: no creeping, no rocking back.
      const Vec3 stopped = f.body->transform().position();
      f.steps(5 * 50);
      EXPECT_LT(length(f.body->transform().position() - stopped), 0.01f);
    } else {
      EXPECT_LT(restAt, 0);
      EXPECT_GT(f.forwardSpeed(), 7.5f);
    }
  }
}

TEST(WheelRollingResistance, HoldsOnGradesGentlerThanItselfWithTheBrakesOff) {
  struct Case {
    float resistance, gradeDegrees;
    bool holds;
  };
  // tan(0.57 degrees) = 1 %, tan(3.43 degrees) = 6 %.
  for (const Case c : {Case{0.03f, 0.57f, true}, Case{0.03f, 3.43f, false}, Case{0, 0.57f, false}}) {
    SCOPED_TRACE(testing::Message() << c.resistance << " on " << c.gradeDegrees << " degrees");
    RollingFixture f(c.resistance, c.gradeDegrees);
    const Vec3 settled = f.body->transform().position();
    f.steps(10 * 50);
    const float moved = length(f.body->transform().position() - settled);
    if (c.holds) {
      EXPECT_LT(moved, 0.02f);
    } else {
      EXPECT_GT(moved, 0.5f);
      EXPECT_LT(f.forwardSpeed(), 0) << "it rolls downhill, backwards";
    }
  }
}

}  // namespace
}  // namespace bl::test
