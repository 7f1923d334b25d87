// The tyre model on its own: curves, grip, spin, brake, hold.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_solver.h"

namespace bl::test {
namespace {

using physics_detail::solveTyre;
using physics_detail::TyreInput;
using physics_detail::TyreOutput;

TEST(WheelFrictionCurve, RisesToTheExtremumAndSettlesOnTheAsymptote) {
  WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  struct Case {
    float slip, value;
  };
  const Case cases[] = {{0, 0},       {0.2f, 1.5f}, {-0.2f, 1.5f}, {0.4f, 2.0f},
                        {0.6f, 1.5f}, {0.8f, 1.0f}, {5.0f, 1.0f},  {-5.0f, 1.0f}};
  // The extremum of 1.0 times the factor 2.0 gives 2.0 at slip 0.4, and the asymptote gives 0.5 *
  // 2.0 = 1.0 from slip 0.8 on. At 0.6, half way between, the value is 1.5. The sign of the slip
  // doesn't matter.
  for (const Case& k : cases) EXPECT_NEAR(c.evaluate(k.slip), k.value, 1e-5f) << k.slip;
  EXPECT_FLOAT_EQ(c.peak(), 2.0f);
}

// One tyre with its curves and input, standing in for a wheel that carries 30 kN. The input points
// at the curves of this same object, so a copied Tyre would still read the curves of the one it
// was copied from.
struct Tyre {
  WheelFrictionCurve forward = WheelFrictionCurve::forwardDefault();
  WheelFrictionCurve sideways = WheelFrictionCurve::sidewaysDefault();
  TyreInput in;
  Tyre() {
    in.load = 30000;
    in.longitudinalMass = 3000;
    in.lateralMass = 3000;
    in.inertia = 7.5f;
    in.radius = 0.5f;
    in.forward = &forward;
    in.sideways = &sideways;
  }
  // Runs the tyre with the vehicle responding to it, like a wheel on a body.
  TyreOutput roll(int steps) {
    TyreOutput out;
    for (int i = 0; i < steps; ++i) {
      out = solveTyre(in);
      // Spin and holding are the tyre's memory between steps, and the speeds are the vehicle's.
      // All of them go back into the input, so the next roll() continues where this one ended.
      in.spin = out.spin;
      in.longitudinalSpeed += out.longitudinalForce * in.dt / in.longitudinalMass;
      in.lateralSpeed += out.lateralForce * in.dt / in.lateralMass;
      in.holding = out.holding;
    }
    return out;
  }
};

TEST(Tyre, DrivesBrakesAndSkidsAsTheCurvesSay) {
  struct Case {
    const char* name;
    float speed;  // m/s
    float spin;   // rad/s
    float motor;  // N*m
    float brake;  // N*m
    float force;  // expected longitudinal force, N
    float tolerance;
  };
  // With a radius of 0.5 m, a spin of 20 rad/s matches 10 m/s without slip, and a torque of 3000
  // N*m becomes 6000 N at the road. The locked wheel gets 15000 N, half its load. The wheelspin
  // case only has to land between 10 and 30 kN, far below the 80 kN its torque asks for.
  const Case cases[] = {
      {"free rolling", 10, 20, 0, 0, 0, 20},
      {"driven within grip: torque over radius", 10, 20, 3000, 0, 6000, 300},
      {"light brake: torque over radius", 10, 20, 0, 500, -1000, 100},
      {"locked by a hard brake: sliding friction", 16, 32, 0, 50000, -15000, 500},
      {"wheelspin beyond grip: below the peak", 0, 0, 40000, 0, 20000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tyre t;
    t.in.longitudinalSpeed = c.speed;
    t.in.spin = c.spin;
    t.in.motorTorque = c.motor;
    t.in.brakeTorque = c.brake;
    t.in.longitudinalMass = 1e7f;  // a vehicle so heavy its speed holds still
    TyreOutput out = t.roll(20);
    EXPECT_NEAR(out.longitudinalForce, c.force, c.tolerance);
    // Whatever the torque, the force can't exceed load times the peak of the curve; the extra 1 N
    // absorbs rounding.
    EXPECT_LE(std::fabs(out.longitudinalForce), t.in.load * t.forward.peak() + 1);
  }
}

TEST(Tyre, ALockedWheelLosesItsSidewaysGripAndARollingOneKeepsIt) {
  float lateral[2];
  for (int locked = 0; locked < 2; ++locked) {
    Tyre t;
    t.in.longitudinalSpeed = 16;
    t.in.lateralSpeed = 2;
    // Index 0 rolls freely, as 32 rad/s * 0.5 m is 16 m/s. Index 1 is locked and slides 16 m/s
    // forward against 2 m/s sideways, so little of its friction points sideways.
    t.in.spin = locked ? 0 : 32;
    t.in.brakeTorque = locked ? 50000 : 0;
    t.in.lateralMass = 1e7f;
    t.in.longitudinalMass = 1e7f;
    lateral[locked] = std::fabs(t.roll(5).lateralForce);
  }
  EXPECT_GT(lateral[0], 0.5f * 30000);
  EXPECT_LT(lateral[1], 0.4f * lateral[0]);
}

TEST(Tyre, NeverPushesPastStandstillAndABrakedWheelHolds) {
  Tyre t;
  t.in.longitudinalSpeed = 0.05f;
  t.in.lateralSpeed = -0.03f;
  t.in.brakeTorque = 100;
  t.in.longitudinalGravity = -0.49f;  // 5 % slope
  TyreOutput out = t.roll(1);
  EXPECT_TRUE(out.holding);
  EXPECT_EQ(out.spin, 0);
  // roll() adds only tyre forces to the speeds, not the pull of the slope, so the slope is taken
  // away before checking that the speeds settle at zero.
  t.in.longitudinalGravity = 0;
  out = t.roll(200);
  EXPECT_NEAR(t.in.longitudinalSpeed, 0, 1e-4f);
  EXPECT_NEAR(t.in.lateralSpeed, 0, 1e-4f);

  // A free wheel sliding sideways slowly is stopped, not thrown back.
  Tyre s;
  s.in.lateralSpeed = 0.3f;
  s.in.longitudinalSpeed = 0;
  // Single steps let the check see each speed on the way down, so a brief reversal can't hide
  // behind a final value near zero.
  for (int i = 0; i < 10; ++i) {
    s.roll(1);
    EXPECT_GE(s.in.lateralSpeed, -1e-4f);
  }
  EXPECT_NEAR(s.in.lateralSpeed, 0, 1e-3f);
}

TEST(WheelColliderData, ReadsItsSettingsAndNamesWhatIsWrong) {
  PhysicsFixture f;
  f.engine.addAssetFolder(BUSLINE_ASSETS_DIR);
  Object* v = f.engine.instantiate("Test/TestVehicle");
  ASSERT_NE(v, nullptr);
  auto* w = v->transform().find("WheelRL")->object().getComponent<WheelCollider>();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->mass, 60);
  EXPECT_FLOAT_EQ(w->suspensionSpring.frequency, 1.5f);
  EXPECT_FLOAT_EQ(w->sidewaysFriction.extremumSlip, 0.2f);

  struct Case {
    const char* json;
    const char* mentions;
  };
  // Each entry has one mistake: an unknown key, a value out of range, an extremum at 0.9 beyond
  // the asymptote at 0.5, and text in place of a number. The message must name the culprit.
  const Case cases[] = {
      {R"({"suspensionSpring": {"frequncy": 2}})", "frequncy"},
      {R"({"suspensionSpring": {"targetPosition": 2}})", "targetPosition"},
      {R"({"forwardFriction": {"extremumSlip": 0.9, "asymptoteSlip": 0.5}})", "extremumSlip"},
      {R"({"forwardFriction": {"stiffness": "high"}})", "stiffness"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LoadContext ctx(f.engine, "test.json");
    Object* o = f.engine.createObject("W", nullptr, false);
    auto* wheel = o->addComponent<WheelCollider>();
    Json fields = Json::parse(c.json);
    for (const auto& [key, value] : fields.items()) {
      const FieldInfo* field = wheel->typeInfo()->field(key);
      ASSERT_NE(field, nullptr);
      EXPECT_FALSE(field->read(*wheel, value, ctx));
    }
    // This must stop the test when the list is empty, because front() below needs an element.
    ASSERT_FALSE(ctx.errors().empty());
    EXPECT_NE(ctx.errors().front().message.find(c.mentions), std::string::npos)
        << ctx.errors().front().message;
    f.engine.destroyImmediate(o);
  }
}

}  // namespace
}  // namespace bl::test
