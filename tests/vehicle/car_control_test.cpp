// The drive model step by step on the fixture bus: what reaches the wheels,
// the lamps and the sounds for each input, speed and game-state flag.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "car_control_fixture.h"
#include "platform/ui/button.h"

namespace busline::test {
namespace {

// The bus is activated and onFirstFrame() is called by hand instead of start(), because start()
// also runs a drive step. That step would already have released the rear wheels, and the start
// brake of 100 on all four could not be seen.
TEST(CarControlStart, HoldsEveryWheelWithTheStartBrakeThenOnlyTheFrontPair) {
  CarFixture f;
  f.bus->setActive(true);
  f.car->onFirstFrame();
  for (bl::WheelCollider* w : {f.fl, f.fr, f.rl, f.rr}) EXPECT_EQ(w->brakeTorque, 100);
  // The first step without the handbrake frees the rear wheels; the released throttle leaves the front.
  f.step();
  EXPECT_EQ(f.fl->brakeTorque, 100);
  EXPECT_EQ(f.fr->brakeTorque, 100);
  EXPECT_EQ(f.rl->brakeTorque, 0);
  EXPECT_EQ(f.rr->brakeTorque, 0);
  EXPECT_EQ(f.errors(), 0);
}

// The marker sits at local (0, 0.8, 0.2), so a bus scale of (1, 2, 0.5) gives (0, 0.8 * 2, 0.2 *
// 0.5) = (0, 1.6, 0.1). The scale is set before start() so that the first frame already works with
// it.
TEST(CarControlStart, PutsTheCentreOfMassAtTheMarkerScaledByTheBus) {
  CarFixture f;
  f.bus->transform().setLocalScale({1, 2, 0.5f});
  f.start();
  const bl::Vec3 c = f.body->centerOfMass();
  EXPECT_FLOAT_EQ(c.x, 0);
  EXPECT_FLOAT_EQ(c.y, 1.6f);
  EXPECT_FLOAT_EQ(c.z, 0.1f);
}

TEST(CarControlSteering, TheLargerLockHoldsUpToExactly60AndTheCapsCutOnlyAboveThemselves) {
  CarFixture f;
  // nextafter gives the closest float above 60, so the pair 60 and above60 pins the limit with no
  // gap between the two values. The torque caps below are probed in the same way.
  const float above60 = std::nextafter(60.0f, 100.0f);
  EXPECT_EQ(f.car->steeringLockAt(0), 35);
  EXPECT_EQ(f.car->steeringLockAt(60), 35);
  EXPECT_EQ(f.car->steeringLockAt(above60), 15);
  struct Case {
    float kmh, throttle;
    bool cut;
  };
  // The sign of the throttle picks the cap: 150 km/h forward, 50 km/h in reverse. Its size does
  // not matter, so -0.1 at 149 km/h is cut, while a throttle of 0 is not cut even at 200.
  const Case cases[] = {
      {150, 1, false},
      {std::nextafter(150.0f, 200.0f), 1, true},
      {50, -1, false},
      {std::nextafter(50.0f, 100.0f), -1, true},  // reversing against a fast forward roll too
      {149, -0.1f, true},
      {200, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.car->torqueCutAt(c.kmh, c.throttle), c.cut) << c.kmh << " km/h, throttle " << c.throttle;
  }
}

TEST(CarControlSteering, SteersTheFrontWheelsByTheLockOfTheSpeed) {
  struct Case {
    float kmh, steerValue, wheelDegrees;
  };
  // The wheel angle is steerValue times the lock, so -0.5 at 100 km/h gives -0.5 * 15 = -7.5
  // degrees. The speeds stay a little away from 60 because stepAt converts km/h to m/s, and the
  // speed read back need not be exactly 60.
  const Case cases[] = {{0, 1, 35}, {59.9f, -1, -35}, {60.2f, 1, 15}, {100, -0.5f, -7.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kmh << " km/h, steer " << c.steerValue);
    CarFixture f;
    f.start();
    f.car->steerValue = c.steerValue;
    f.stepAt(c.kmh);
    EXPECT_FLOAT_EQ(f.fl->steerAngle, c.wheelDegrees);
    EXPECT_FLOAT_EQ(f.fr->steerAngle, c.wheelDegrees);
    EXPECT_EQ(f.rl->steerAngle, 0);
  }
}

// Full throttle gives 300 on each rear wheel with the fixture's torque and gear ratio, so 0.5 at
// 149 km/h gives 150. Beyond a cap the torque drops to 0 at once instead of fading: -1 gives -300
// at 49 km/h and nothing at 51.
TEST(CarControlDrive, GivesTheGearedTorqueToTheRearWheelsBelowTheCaps) {
  struct Case {
    float kmh, motorInput, torque;
  };
  const Case cases[] = {
      {0, 1, 300},    {149, 0.5f, 150}, {151, 1, 0},  {30, -0.5f, -150},
      {49, -1, -300}, {51, -1, 0},      {100, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kmh << " km/h, throttle " << c.motorInput);
    CarFixture f;
    f.start();
    f.car->motorInput = c.motorInput;
    f.stepAt(c.kmh);
    EXPECT_FLOAT_EQ(f.rl->motorTorque, c.torque);
    EXPECT_FLOAT_EQ(f.rr->motorTorque, c.torque);
    EXPECT_EQ(f.fl->motorTorque, 0);
  }
}

// The expected drag is a hundredth of the speed in m/s: 72 / 3.6 = 20, and 20 / 100 = 0.2.
TEST(CarControlDrive, SetsTheDragFromTheSpeed) {
  CarFixture f;
  f.start();
  f.stepAt(72);  // 20 m/s
  EXPECT_FLOAT_EQ(f.body->drag(), 0.2f);
}

TEST(CarControlBrakes, ServiceBrakeHoldsOnlyWhileTheRearWheelStillTurnsForward) {
  CarFixture f;
  f.start();
  // Spin the rear wheels forward in the air, then give reverse.
  f.car->motorInput = 1;
  // The bus floats, so ten steps of torque turn the rear wheels although the bus has no ground to
  // push against. The brake rule looks at this wheel rotation, hence the check that rpm is
  // positive before reverse is given.
  f.step(10);
  ASSERT_GT(f.rr->rpm(), 0);
  for (bl::WheelCollider* w : {f.fl, f.fr, f.rl, f.rr}) EXPECT_EQ(w->brakeTorque, 0);
  f.car->motorInput = -1;
  f.step();
  EXPECT_EQ(f.fl->brakeTorque, 7000);
  EXPECT_EQ(f.fr->brakeTorque, 7000);
  // Without the handbrake the rear pair is released again in the same step.
  EXPECT_EQ(f.rl->brakeTorque, 0);
  EXPECT_EQ(f.rr->brakeTorque, 0);
  // The drive torque is not held back while the front wheels brake: -1 still puts -300 on the rear
  // wheel in the same step. That is what later turns the wheel backwards.
  EXPECT_FLOAT_EQ(f.rr->motorTorque, -300);
  // The reverse torque turns the free rear wheels backwards: then nothing brakes.
  for (int i = 0; i < 100 && f.rr->rpm() >= 0; ++i) f.step();
  ASSERT_LT(f.rr->rpm(), 0);
  f.step();
  EXPECT_EQ(f.fl->brakeTorque, 0);
  EXPECT_EQ(f.fr->brakeTorque, 0);
}

// A throttle of 0 sets no new service brake, so the front wheels keep whatever the last driven
// step left: 7000 after -1 against a forward spin, 0 after +1. Three steps at rest show that the
// value persists. The rear pair reads 0 in both cases because each step without the handbrake
// releases it.
TEST(CarControlBrakes, AReleasedThrottleKeepsThePreviousBrakeTorque) {
  struct Case {
    const char* name;
    float before;      // throttle of the step before release
    float frontBrake;  // N*m on the front wheels once released
  };
  const Case cases[] = {{"after braking against the roll", -1, 7000}, {"after driving forward", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarFixture f;
    f.start();
    f.car->motorInput = 1;
    f.step(10);
    f.car->motorInput = c.before;
    f.step();
    f.car->motorInput = 0;
    f.step(3);
    EXPECT_EQ(f.fl->brakeTorque, c.frontBrake);
    EXPECT_EQ(f.fr->brakeTorque, c.frontBrake);
    EXPECT_EQ(f.rl->brakeTorque, 0);
    EXPECT_EQ(f.rr->brakeTorque, 0);
    EXPECT_EQ(f.rl->motorTorque, 0);
  }
}

TEST(CarControlBrakes, HandbrakeLockChangesReachTheWheelsOneStepLater) {
  struct Case {
    const char* name;
    float steerAngleMin;  // degrees
    float kmh;
    std::vector<bool> handbrake;  // per step
    std::vector<float> wheel;     // front wheels' angle after each step, full right
    std::vector<float> lock;      // SteerAngle after each step
  };
  // In the first case step 1 still steers by 15 although SteerAngle already reads 20, and the
  // wheels follow in step 2. Letting go has no such delay: step 3 is back at 15 straight away. At
  // 59 km/h the larger lock applies and the handbrake changes nothing.
  const Case cases[] = {
      {"above 60 km/h: 15, then 20 from the second handbrake step",
       15,
       70,
       {false, true, true, false},
       {15, 15, 20, 15},
       {15, 20, 20, 15}},
      {"at 60 km/h and below the lock stays 35",
       15,
       59,
       {false, true, true, false},
       {35, 35, 35, 35},
       {35, 35, 35, 35}},
      {"a small lock equal to the handbrake lock is set to the literal 35",
       20,
       70,
       {false, true, false},
       {20, 35, 20},
       {35, 35, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarFixture f;
    f.car->SteerAngleMin = c.steerAngleMin;
    f.start();
    f.car->steerValue = 1;
    for (size_t i = 0; i < c.handbrake.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "step " << i);
      f.car->isHandBrakePressed = c.handbrake[i];
      f.stepAt(c.kmh);
      EXPECT_FLOAT_EQ(f.fl->steerAngle, c.wheel[i]);
      EXPECT_FLOAT_EQ(f.car->SteerAngle, c.lock[i]);
      // Unlike the steering lock, the handbrake torque acts within the same step in both
      // directions: 19500 on the rear wheels while it is held, 0 as soon as it is not.
      const float rear = c.handbrake[i] ? 19500.0f : 0.0f;
      EXPECT_EQ(f.rl->brakeTorque, rear);
      EXPECT_EQ(f.rr->brakeTorque, rear);
    }
    // Released with the throttle at rest, the front wheels keep the handbrake's torque.
    EXPECT_EQ(f.fl->brakeTorque, 19500);
  }
}

TEST(CarControlFlags, SlowMotionFreezesTorquesBrakesLampsAndSpeed) {
  CarFixture f;
  f.start();
  f.car->motorInput = -0.5f;
  f.car->isReversePressed = true;
  f.car->steerValue = 0.5f;
  f.stepAt(30);
  // These values are the result of a normal step at half reverse (-0.5 * 300 = -150) and serve as
  // the reference for the frozen state.
  const float motor = f.rr->motorTorque, brake = f.fl->brakeTorque, steer = f.fl->steerAngle,
              speed = f.car->Speed;
  const bool brakeShown = f.brakeLights->activeSelf(), reverseShown = f.reverseLights->activeSelf();
  ASSERT_EQ(motor, -150);

  Constants::isSlowMotion = true;
  // This input and the 25 m/s (90 km/h) below would change the motor torque, the rear brakes, the
  // steering and Speed if a drive step acted on them. Five steps must leave all of them as they
  // were.
  f.car->applyInput({1, -1, true});
  f.body->setVelocity({0, 0, 25});
  f.step(5);
  EXPECT_EQ(f.rr->motorTorque, motor);
  EXPECT_EQ(f.rl->brakeTorque, 0);
  EXPECT_EQ(f.fl->brakeTorque, brake);
  EXPECT_EQ(f.fl->steerAngle, steer);
  EXPECT_EQ(f.car->Speed, speed);
  EXPECT_EQ(f.brakeLights->activeSelf(), brakeShown);
  EXPECT_EQ(f.reverseLights->activeSelf(), reverseShown);

  // The input given during slow motion was stored, not dropped. The first normal step applies it:
  // the handbrake puts 19500 on the rear wheels, and steer -1 at 30 km/h gives -35 degrees.
  Constants::isSlowMotion = false;
  f.stepAt(30);
  EXPECT_EQ(f.rl->brakeTorque, 19500);
  EXPECT_FLOAT_EQ(f.fl->steerAngle, -35);
}

TEST(CarControlFlags, OutOfFuelHoldsTheFrontWheelsAndLeavesTheRest) {
  CarFixture f;
  f.start();
  f.car->motorInput = 1;
  f.car->steerValue = 1;
  f.step(3);
  // The flag makes the step clear motorInput and brake the front wheels with 100, but the steering
  // is not updated: steerValue is now -1 and the wheels stay at the 35 degrees of the earlier
  // steps. The fixture's destructor resets the flag for the next test.
  Constants::isGameOver = true;
  f.car->motorInput = 1;
  f.car->steerValue = -1;
  f.step();
  EXPECT_EQ(f.car->motorInput, 0);
  EXPECT_EQ(f.fl->brakeTorque, 100);
  EXPECT_EQ(f.fr->brakeTorque, 100);
  EXPECT_EQ(f.rl->brakeTorque, 0);
  EXPECT_FLOAT_EQ(f.rr->motorTorque, 300);  // the rear motor torque is not touched
  EXPECT_FLOAT_EQ(f.fl->steerAngle, 35);
}

// One row of the lamp table. brakeBefore and reverseBefore are the lamp states forced just before
// the step under test, usually the opposite of the expected result, so that a lamp being switched
// can be told from one being left alone.
struct LampCase {
  const char* name;
  bool reverseWithGear, reversePressed, acceleratorPressed, handbrake, reverseGear;
  int frontSpin;  // sign of Wheel_FL's rpm
  bool brakeBefore, reverseBefore;
  bool brake, reverse;
};

// The pedal rules read the rotation of Wheel_FL, not the speed of the bus, which is why a floating
// bus is enough. Gear mode goes by R and the pedals: reversing in R lights the reverse lamps even
// with the wheel turning forward, and accelerating while rolling back shows no brake lamps.
TEST(CarControlLamps, FollowTheRuleOfTheChosenGearMode) {
  const LampCase cases[] = {
      // Pedal lamps: the first rule that fits wins.
      {"reverse while rolling forward brakes", false, true, false, false, false, 1, false, false, true,
       false},
      {"reverse while rolling back reverses", false, true, false, false, false, -1, false, false, false,
       true},
      {"reverse with the front wheel at rest", false, true, false, false, false, 0, true, true, false, false},
      {"accelerating while rolling back brakes", false, false, true, false, false, -1, false, false, true,
       false},
      {"accelerating forward", false, false, true, false, false, 1, true, true, false, false},
      {"handbrake", false, false, false, true, false, 0, false, true, true, false},
      {"reverse beats the handbrake", false, true, false, true, false, -1, false, false, false, true},
      {"nothing pressed", false, false, false, false, false, 1, true, true, false, false},
      // Gear-button lamps.
      {"gear mode: handbrake", true, true, false, true, true, 0, false, true, true, false},
      {"gear mode: no reverse pedal", true, false, true, false, true, -1, true, true, false, false},
      {"gear mode: reversing in R", true, true, false, false, true, 1, true, false, false, true},
      {"gear mode: reverse pedal in D leaves the lamps", true, true, false, false, false, 1, true, true, true,
       true},
  };
  for (const LampCase& c : cases) {
    SCOPED_TRACE(c.name);
    CarFixture f;
    f.start();
    f.car->reverseWithGear = c.reverseWithGear;
    if (c.frontSpin != 0) f.spinFrontLeft(c.frontSpin);
    // The two checks together cover all three signs: for a frontSpin of 0 both comparisons must be
    // false, so the wheel has to be at rest.
    ASSERT_EQ(f.fl->rpm() > 0, c.frontSpin > 0);
    ASSERT_EQ(f.fl->rpm() < 0, c.frontSpin < 0);
    f.car->isReversePressed = c.reversePressed;
    f.car->isAcceleratorPressed = c.acceleratorPressed;
    f.car->isHandBrakePressed = c.handbrake;
    f.car->isReverseGear = c.reverseGear;
    // The starting lamps are set last because spinFrontLeft runs steps of its own, and those could
    // switch the lamps again.
    f.car->ShowLigths(c.brakeBefore, c.reverseBefore);
    f.step();
    EXPECT_EQ(f.brakeLights->activeSelf(), c.brake);
    EXPECT_EQ(f.reverseLights->activeSelf(), c.reverse);
  }
}

// The car's pointer is cleared but the fixture still holds the lamp object, so the test can see
// that ShowLigths did not reach it. The reverse lamps still work, and a lamp that is not set is
// not logged as an error.
TEST(CarControlLamps, SkipsLampsThatAreNotSet) {
  CarFixture f;
  f.car->brakeLights = nullptr;
  f.start();
  f.car->isReversePressed = true;
  f.spinFrontLeft(-1);
  f.car->ShowLigths(true, false);
  EXPECT_FALSE(f.brakeLights->activeSelf());
  f.step();
  EXPECT_TRUE(f.reverseLights->activeSelf());
  EXPECT_EQ(f.errors(), 0);
}

TEST(CarControlLamps, IndicatorSwitchesToggleTheirOwnLampsIndependently) {
  CarFixture f;
  auto button = [&](const char* name) {
    bl::Object* o = f.engine.createObject(name);
    return o->addComponent<bl::Button>();
  };
  bl::Button* left = button("LeftButton");
  bl::Button* right = button("RightButton");
  f.car->leftIndicatorBtn = left;
  f.car->rightIndicatorBtn = right;
  f.start();
  struct Click {
    bl::Button* button;
    bool left, right;  // lamps shown after it
  };
  // Each click flips one side and leaves the other: after left and right both lamps are on, the
  // second left click leaves only the right one, and the second right click ends with both off.
  const Click clicks[] = {
      {left, true, false}, {right, true, true}, {left, false, true}, {right, false, false}};
  for (const Click& c : clicks) {
    c.button->click();
    EXPECT_EQ(f.leftIndicator->activeSelf(), c.left);
    EXPECT_EQ(f.rightIndicator->activeSelf(), c.right);
  }
  // A click after the bus is gone reaches nothing.
  f.engine.destroyImmediate(f.bus);
  // The button is not a child of the bus and outlives it, so its click must not call into the
  // destroyed car.
  left->click();
  EXPECT_EQ(f.errors(), 0);
}

TEST(CarControlSounds, SkidsWhenTheRearWheelSlidesOrTheHandbrakeIsHeldAboveTheSkidSpeed) {
  struct Case {
    const char* name;
    bool handbrake;
    float kmh;
    bool skidding;
  };
  // The first two speeds lie on either side of the skid speed. In the air no wheel slides, so
  // these cases depend on the handbrake and the speed alone.
  const Case cases[] = {{"handbrake above the skid speed", true, 35.5f, true},
                        {"handbrake below the skid speed", true, 34.5f, false},
                        {"fast without the handbrake", false, 90, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarFixture f;
    f.start();
    f.car->isHandBrakePressed = c.handbrake;
    f.stepAt(c.kmh);
    EXPECT_EQ(f.skid->activeSelf(), c.skidding);
  }
  // On the ground, a sideways slide of the rear wheels above skidAtSlip.
  CarFixture g(true);
  g.start();
  // Fifty steps are one second, time for the bus to settle on its wheels. Slip exists only with
  // ground contact, so the checks for it guard the result. The later 8 m/s is 28.8 km/h, too slow
  // for the handbrake rule, so the slide itself must start the sound.
  g.step(50);
  ASSERT_TRUE(g.rr->isGrounded());
  EXPECT_FALSE(g.skid->activeSelf());
  g.body->setVelocity({8, 0, 0});
  g.step(2);
  bl::WheelHit hit;
  ASSERT_TRUE(g.rr->getGroundHit(hit));
  EXPECT_TRUE(g.skid->activeSelf()) << "sideways slip " << hit.sidewaysSlip;
}

TEST(CarControlSounds, PitchAlternatesFromTheHigherValue) {
  CarFixture f;
  f.start();
  // The sequence runs through the pair twice, which shows that the pitch returns to 1.2 after 0.9.
  for (float pitch : {1.2f, 0.9f, 1.2f, 0.9f}) {
    f.car->PlaySound();
    EXPECT_EQ(f.horn->pitch, pitch);
  }
}

TEST(CarControlMessages, EnableSoundsReleasesTheBusAndStartsTheEngineLater) {
  CarFixture f;
  f.body->setKinematic(true);
  f.start();
  EXPECT_EQ(f.bus->sendMessage("EnableSounds"), 1);
  EXPECT_TRUE(f.sounds->activeSelf());
  EXPECT_FALSE(f.body->isKinematic());
  // This is 132 frames, 2.2 s after the message, with the engine still silent. The 9 frames of the
  // next loop bring the total to 2.35 s, so the delay must end between the two.
  for (int i = 0; i < 2.2 * 60; ++i) f.engine.runFrame(1.0 / 60);
  EXPECT_FALSE(f.engineSound->activeSelf());
  for (int i = 0; i < 0.15 * 60; ++i) f.engine.runFrame(1.0 / 60);
  EXPECT_TRUE(f.engineSound->activeSelf());
  EXPECT_TRUE(f.engineAudio->isPlaying());
}

TEST(CarControlMessages, CrashAndRecoverSwapTheSoundsAndHazardLamps) {
  CarFixture f;
  f.start();
  f.car->EnableSounds();
  // Switching the engine object on by hand skips the start delay. Its source has to be playing
  // before the crash, or the pause and the resume could not be observed.
  f.engineSound->setActive(true);
  f.car->CarCrashed();
  EXPECT_FALSE(f.skidAudio->enabled());
  EXPECT_TRUE(f.engineAudio->isPaused());
  EXPECT_TRUE(f.hitAudio->isPlaying());
  EXPECT_TRUE(f.blinkLights->activeSelf());
  EXPECT_EQ(f.bus->sendMessage("RecoverCar"), 1);
  EXPECT_TRUE(f.skidAudio->enabled());
  EXPECT_FALSE(f.engineAudio->isPaused());
  EXPECT_FALSE(f.blinkLights->activeSelf());
}

TEST(CarControlMessages, GameOverStopsTheDriveButKeepsTheGear) {
  CarFixture f;
  f.start();
  f.car->applyInput({1, 1, false});
  f.car->isReverseGear = true;
  f.step(3);
  f.skid->setActive(true);
  ASSERT_TRUE(f.skidAudio->isPlaying());
  Constants::isSlowMotion = true;
  // No step runs between this call and the checks, so GameOver itself has to write the zeros to
  // the wheels. The skid sound and slow motion were switched on beforehand to show that both are
  // ended.
  f.car->GameOver();
  EXPECT_EQ(f.rl->motorTorque, 0);
  EXPECT_EQ(f.rr->motorTorque, 0);
  EXPECT_EQ(f.fl->steerAngle, 0);
  EXPECT_EQ(f.fr->steerAngle, 0);
  EXPECT_EQ(f.car->SteerAngle, 0);
  EXPECT_EQ(f.car->motorInput, 0);
  EXPECT_EQ(f.car->steerValue, 0);
  EXPECT_FALSE(f.car->isAcceleratorPressed || f.car->isReversePressed || f.car->isHandBrakePressed);
  EXPECT_TRUE(f.car->isReverseGear);
  EXPECT_FALSE(f.audio->activeSelf());
  EXPECT_FALSE(Constants::isSlowMotion);
  EXPECT_FALSE(f.skidAudio->isPlaying());
}

TEST(CarControlInput, KeepsDriverValuesInRangeAndDerivesThePedals) {
  struct Case {
    DriveInput in;
    float motor, steer;
    bool accelerator, reverse;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Values are clamped to -1..1 and NaN becomes 0, so -3 and 7 arrive as -1 and 1. The pedals
  // follow the sign of the throttle, and NaN presses neither. The bus is never started here:
  // applyInput works before the first frame.
  const Case cases[] = {
      {{0.5f, -0.25f, false}, 0.5f, -0.25f, true, false},
      {{-3, 7, true}, -1, 1, false, true},
      {{nan, nan, false}, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    CarFixture f;
    f.car->applyInput(c.in);
    EXPECT_EQ(f.car->motorInput, c.motor);
    EXPECT_EQ(f.car->steerValue, c.steer);
    EXPECT_EQ(f.car->isAcceleratorPressed, c.accelerator);
    EXPECT_EQ(f.car->isReversePressed, c.reverse);
    EXPECT_EQ(f.car->isHandBrakePressed, c.in.handbrake);
  }
}

TEST(CarControlBadData, AnUnusableGearRatioGivesNoTorqueAndOneError) {
  struct Case {
    const char* name;
    std::vector<float> ratios;
    int gear;
  };
  // CurrentGear indexes GearRatio, so with the single ratio {2} gear 1 is out of range. Five steps
  // at full throttle log one error, which shows that the report is not repeated in every step.
  const Case cases[] = {{"zero ratio", {0}, 0}, {"no ratios", {}, 0}, {"gear past the end", {2}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarFixture f;
    f.car->GearRatio = c.ratios;
    f.car->CurrentGear = c.gear;
    f.start();
    f.car->motorInput = 1;
    f.step(5);
    EXPECT_EQ(f.rl->motorTorque, 0);
    EXPECT_EQ(f.errors(), 1);
    EXPECT_TRUE(f.loggedError("GearRatio")) << "the error names the field";
  }
}

TEST(CarControlBadData, MissingWheelsAreReportedByNameAndTheRestStillWorks) {
  CarFixture f;
  f.car->Wheel_FR = nullptr;
  f.car->COM = nullptr;
  f.start();
  // The missing fields are joined in one message, in this order, together with the name of the
  // bus. Left steering and rear drive keep their usual 35 degrees and 300.
  EXPECT_TRUE(f.loggedError("Wheel_FR, COM"));
  EXPECT_TRUE(f.loggedError("FixtureBus"));
  f.car->applyInput({1, 1, false});
  f.step(3);
  EXPECT_FLOAT_EQ(f.fl->steerAngle, 35);
  EXPECT_FLOAT_EQ(f.rr->motorTorque, 300);
}

}  // namespace
}  // namespace busline::test
