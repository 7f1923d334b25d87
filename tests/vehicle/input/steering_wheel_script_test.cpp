// The 3D steering wheel model turned by a wheel's steer angle.
#include <gtest/gtest.h>

#include "input_fixture.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle/input/steering_wheel_script.h"

namespace busline::test {
namespace {

TEST(SteeringWheelScript, TurnsFromItsRestAngleByTheSteerAngleTimesTheFactor) {
  struct Case {
    float steerAngle, multiplier, z;
  };
  // The model rests at z = 10, so z is 10 + steerAngle * multiplier. For -20 and 2 that is -30,
  // which is read back as 330 because Euler angles wrap into 0 to 360.
  const Case cases[] = {{12, 2, 34}, {-20, 2, 330}, {30, 0.5f, 25}, {0, 2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steerAngle);
    InputFixture f;
    bl::Object* wheelObject = f.engine.createObject("Wheel_FL");
    auto* wheel = wheelObject->addComponent<bl::WheelCollider>();
    // Created inactive so that the rest angle, the wheel and the factor are all in place before
    // the script first runs.
    bl::Object* model = f.engine.createObject("Steer", nullptr, false);
    model->transform().setLocalEulerAngles({55, 0, 10});
    auto* script = model->addComponent<SteeringWheelScript>();
    script->wheel = wheel;
    script->multiplierValue = c.multiplier;
    model->setActive(true);
    // Frames run before the steer angle is set, so the script has its rest angle from the unturned
    // model.
    f.frames();
    wheel->steerAngle = c.steerAngle;
    f.frames(2);
    const bl::Vec3 e = model->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 55, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    EXPECT_NEAR(e.z, c.z, 1e-3f);
  }
}

TEST(SteeringWheelScript, WithoutAWheelItSaysSoOnceAndStaysPut) {
  InputFixture f;
  bl::Object* model = f.engine.createObject("Steer");
  model->transform().setLocalEulerAngles({55, 0, 10});
  model->addComponent<SteeringWheelScript>();
  f.frames(3);
  EXPECT_NEAR(model->transform().localEulerAngles().z, 10, 1e-3f);
  // Three frames and one error: the report must not repeat each frame. ASSERT stops here if the
  // list is empty, since the next line reads its first entry.
  ASSERT_EQ(f.errors().size(), 1u);
  EXPECT_NE(f.errors()[0].find("'wheel' is not set"), std::string::npos);
}

}  // namespace
}  // namespace busline::test
