// The drive test scene, driven from the keyboard as a player would.
#include <gtest/gtest.h>

#include "game/game_setup.h"
#include "platform/audio/audio_module.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_module.h"
#include "platform/tween/tween_module.h"
#include "state/constants.h"
#include "vehicle/car_control.h"
#include "vehicle/drive_test_keyboard.h"

namespace busline::test {
namespace {

// Each test builds its own scene: the constructor clears the static Constants, sets up the engine
// and loads DriveTest, and run() then advances it in fixed steps.
struct DriveTestScene {
  bl::Engine engine;
  bl::Input* input = nullptr;
  DriveTestKeyboard* keyboard = nullptr;

  DriveTestScene() {
    Constants::resetForTests();
    engine.log().setPrintLevel(bl::LogLevel::Error);
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    bl::registerInputModule(engine);
    bl::registerTweenModule(engine);
    bl::AudioSettings silent;
    silent.output = bl::AudioSettings::Output::Silent;
    bl::registerAudioModule(engine, silent);
    bl::registerPhysicsModule(engine);
    bl::registerRenderModule(engine, {});
    registerGame(engine);
    input = engine.system<bl::Input>();
    // EXPECT and not ASSERT, because gtest's fatal checks return from the function and cannot be
    // used in a constructor. The tests assert on keyboard themselves.
    EXPECT_TRUE(engine.scenes().loadSceneNow("DriveTest"));
    bl::Object* driver = engine.find("Driver");
    keyboard = driver ? driver->getComponent<DriveTestKeyboard>() : nullptr;
  }
  // Runs whole frames of 1/60 s and drops any remainder: 0.5 s gives 30 frames, and less than 1/60
  // s gives none.
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.runFrame(1.0 / 60);
  }
  // Takes the number in the scene name, counted from 1, while drivenBus() counts from 0. Bus2 is
  // therefore driven bus 1.
  bl::Object* bus(int n) { return engine.find("Buses/Bus" + std::to_string(n)); }
  CarControl* car(int n) { return bus(n)->getComponent<CarControl>(); }
  // A parked bus is one whose body is kinematic, so forces do not move it.
  bool held(int n) { return bus(n)->getComponent<bl::RigidBody>()->isKinematic(); }
};

TEST(DriveTestKeyboard, DrivesTheFirstBusAndSwitchesToAnotherByNumber) {
  DriveTestScene s;
  ASSERT_NE(s.keyboard, nullptr);
  ASSERT_NE(s.input, nullptr);
  s.run(0.5f);
  EXPECT_EQ(s.engine.log().count(bl::LogLevel::Error), 0);
  EXPECT_EQ(s.keyboard->drivenBus(), 0);
  EXPECT_FALSE(s.held(1));
  for (int n = 2; n <= 6; ++n) EXPECT_TRUE(s.held(n)) << "parked buses wait";

  s.input->pressKey("up");
  s.run(3);
  EXPECT_GT(s.car(1)->Speed, 30);
  // The camera rides behind and above the bus.
  const bl::Transform& bus = s.bus(1)->transform();
  const bl::Vec3 camera = s.engine.find("Main Camera")->transform().position();
  // The offset is projected on the bus's own forward axis, so the check holds whichever way the
  // bus has turned.
  EXPECT_GT(dot(bus.position() - camera, bus.forward()), 5);
  EXPECT_GT(camera.y, bus.position().y + 3);

  // The throttle key goes up before the switch, so it is not still down when the second bus takes
  // over.
  s.input->releaseKey("up");
  s.input->pressKey("2");
  s.run(0.1f);
  s.input->releaseKey("2");
  EXPECT_EQ(s.keyboard->drivenBus(), 1);
  EXPECT_FALSE(s.held(2));
  EXPECT_TRUE(s.car(1)->isHandBrakePressed) << "the bus left behind holds still";
  s.input->pressKey("space");
  s.run(0.1f);
  EXPECT_TRUE(s.car(2)->isHandBrakePressed);
  EXPECT_EQ(s.engine.log().count(bl::LogLevel::Error), 0);
}

TEST(DriveTestKeyboard, AnUnknownBusNumberFallsBackToTheFirstBus) {
  DriveTestScene s;
  ASSERT_NE(s.keyboard, nullptr);
  s.run(0.1f);
  // Bus1 to Bus6 are in use here, so 9 lies past them whether counted from 0 or 1. The choice must
  // end at index 0 with a single warning.
  s.keyboard->selectBus(9);
  EXPECT_EQ(s.keyboard->drivenBus(), 0);
  EXPECT_EQ(s.engine.log().count(bl::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace busline::test
