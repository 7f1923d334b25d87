// The driver input hub on stand-in buses: which bus it takes, what it writes
// into the drive model from pedals, gear, steering modes, keys and messages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/ui/sprite.h"
#include "vehicle/input/rotate_to_script.h"

namespace busline::test {
namespace {

using Strings = std::vector<std::string>;

TEST(InputManagerStart, TakesTheSavedBusOutOfItsHolderAndTheSavedControlMode) {
  struct Case {
    const char* what;
    std::optional<int> car, controls;
    int bus, mode;
    const char* error;  // nullptr: none
  };
  const Case cases[] = {
      {"nothing saved", std::nullopt, std::nullopt, 0, 0, nullptr},
      {"bus 2, steering wheel", 2, 2, 2, 1, nullptr},
      {"tilt", 1, 3, 1, 2, nullptr},
      {"wheel without the button rule", 0, 4, 0, 3, nullptr},
      {"a bus past the last", 3, std::nullopt, 0, 0, "the saved \"Car\" is 3 but 'Buses' holds buses 0 to 2"},
      {"a negative bus", -1, std::nullopt, 0, 0, "the saved \"Car\" is -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    if (c.car) f.progress().setCar(*c.car);
    if (c.controls) f.progress().setControls(*c.controls);
    f.makeBuses(3);
    f.buses->transform().setPosition({100, 0, 0});
    const bl::Vec3 wasAt = f.cars[static_cast<size_t>(c.bus)]->transform().position();
    InputManager* hub = f.makeHub(true);
    f.frames();

    ASSERT_EQ(hub->car(), f.cars[static_cast<size_t>(c.bus)]);
    bl::Object& bus = hub->car()->object();
    EXPECT_TRUE(bus.activeInHierarchy());
    EXPECT_EQ(bus.parent(), nullptr);
    EXPECT_EQ(bus.transform().position(), wasAt);
    EXPECT_EQ(f.engine.findWithTag("Car"), &bus);
    EXPECT_TRUE(hub->car()->reverseWithGear);
    EXPECT_EQ(f.buses->transform().childCount(), 2);
    EXPECT_EQ(hub->controlMode(), c.mode);
    if (c.error) {
      ASSERT_EQ(f.errors().size(), 1u);
      EXPECT_NE(f.errors()[0].find(c.error), std::string::npos) << f.errors()[0];
      EXPECT_NE(f.errors()[0].find("bus 0 is driven instead"), std::string::npos);
    } else {
      EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
    }
  }
}

TEST(InputManagerStart, WithoutABusToDriveItSaysWhyAndKeepsRunning) {
  struct Case {
    const char* what;
    int buses;  // -1: the field is not set
    bool withDriveModel;
    const char* error;
  };
  const Case cases[] = {
      {"no holder", -1, true, "'buses' is not set"},
      {"an empty holder", 0, true, "'Buses' holds no bus"},
      {"a bus without a drive model", 0, false, "bus 'Buses/Bus0' has no CarControl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    if (c.buses >= 0) f.makeBuses(c.buses);
    if (!c.withDriveModel) f.engine.createObject("Bus0", &f.buses->transform(), false);
    InputManager* hub = f.makeHub();
    hub->AcceleratorDown(nullptr);
    hub->SetSteerValue(0.5f);
    f.frames(3);
    EXPECT_EQ(hub->car(), nullptr);
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_NE(f.errors()[0].find(c.error), std::string::npos) << f.errors()[0];
    EXPECT_NE(f.errors()[0].find("InputManager on 'InputManager'"), std::string::npos);
  }
}

enum class Pedal { Accelerator, Reverse };

TEST(InputManagerPedals, DriveTheBusAndInGearRTheAcceleratorReverses) {
  struct Case {
    const char* what;
    bool gearR;
    Pedal pedal;
    float motor;
  };
  const Case cases[] = {
      {"accelerator in D", false, Pedal::Accelerator, 1},
      {"accelerator in R", true, Pedal::Accelerator, -1},
      {"reverse in D", false, Pedal::Reverse, -1},
      {"reverse in R", true, Pedal::Reverse, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    f.makeBuses(1);
    InputManager* hub = f.makeHub();
    CarControl* car = f.cars[0];
    if (c.gearR) hub->SwitchGear(nullptr);
    EXPECT_EQ(car->isReverseGear, c.gearR);
    if (c.pedal == Pedal::Accelerator)
      hub->AcceleratorDown(nullptr);
    else
      hub->ReverseDown(nullptr);
    f.frames();
    EXPECT_FLOAT_EQ(car->motorInput, c.motor * 20 * kFrame);
    f.frames(3);  // 20/s for 4/64 s: full
    EXPECT_EQ(car->motorInput, c.motor);
    EXPECT_EQ(car->isAcceleratorPressed, c.motor > 0);
    EXPECT_EQ(car->isReversePressed, c.motor < 0);
    EXPECT_EQ(hub->IsAcceleratorPressed(), c.motor > 0);
    EXPECT_EQ(hub->IsReversePressed(), c.motor < 0);

    if (c.pedal == Pedal::Accelerator)
      hub->AcceleratorUp(nullptr);
    else
      hub->ReverseUp(nullptr);
    f.frames(4);
    EXPECT_EQ(car->motorInput, 0);
    EXPECT_FALSE(car->isAcceleratorPressed);
    EXPECT_FALSE(car->isReversePressed);
    EXPECT_FALSE(hub->IsAcceleratorPressed());
    EXPECT_FALSE(hub->IsReversePressed());
  }
}

TEST(InputManagerPedals, TheFirstAcceleratorPressInDStartsTheLevelTimerOnce) {
  InputFixture f;
  f.makeBuses(1);
  MessageProbe* timer = f.probe("Time");
  InputManager* hub = f.makeHub();
  hub->SwitchGear(nullptr);
  hub->AcceleratorDown(nullptr);  // in R: reversing does not start the clock
  hub->AcceleratorUp(nullptr);
  EXPECT_FALSE(hub->timerStarted());
  EXPECT_EQ(timer->count("StartTimer"), 0);
  hub->SwitchGear(nullptr);
  for (int i = 0; i < 3; ++i) {
    hub->AcceleratorDown(nullptr);
    hub->AcceleratorUp(nullptr);
  }
  EXPECT_TRUE(hub->timerStarted());
  EXPECT_EQ(timer->count("StartTimer"), 1);
}

TEST(InputManagerPedals, AHeldKeyboardAxisGivesWayToAPedalOnlyWhileItIsHeld) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  CarControl* car = f.cars[0];
  f.input().pressKey("down");
  f.frames(40);
  ASSERT_EQ(f.input().axis("Vertical"), -1);
  EXPECT_EQ(car->motorInput, -1);
  hub->AcceleratorDown(nullptr);
  f.frames(8);
  EXPECT_EQ(car->motorInput, 1);
  hub->AcceleratorUp(nullptr);
  f.frames(8);
  EXPECT_EQ(car->motorInput, -1);
}

TEST(InputManagerPedals, PedalOperationsTiltTheirPedalAndBack) {
  using Op = void (InputManager::*)(bl::Object*);
  struct Case {
    const char* what;
    Op down, up;
  };
  const Case cases[] = {
      {"accelerator", &InputManager::AcceleratorDown, &InputManager::AcceleratorUp},
      {"reverse", &InputManager::ReverseDown, &InputManager::ReverseUp},
      {"handbrake", &InputManager::HandbrakeDown, &InputManager::HandbrakeUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    f.makeBuses(1);
    InputManager* hub = f.makeHub();
    bl::Object& pedal = f.image("Pedal", {1700, 100}, {180, 270}, {0.5f, 0})->object();
    pedal.addComponent<RotateToScript>();
    (hub->*c.down)(&pedal);
    f.frames(24);  // 0.375 s: past the 0.35 s tilt
    EXPECT_NEAR(pedal.transform().localEulerAngles().x, 35, 1e-3f);
    (hub->*c.up)(&pedal);
    f.frames(24);
    EXPECT_NEAR(bl::angle(pedal.transform().localRotation(), bl::Quat::identity()), 0, 1e-2f);
  }
}

TEST(InputManagerHandbrake, HeldFlagAndJumpAxisBothPullIt) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  CarControl* car = f.cars[0];
  hub->HandbrakeDown();
  f.frames();
  EXPECT_TRUE(hub->IsHandBrakePressed());
  EXPECT_TRUE(car->isHandBrakePressed);  // 20/64 is past the 0.1 threshold
  hub->HandbrakeUp();
  f.frames(4);
  EXPECT_FALSE(car->isHandBrakePressed);
  EXPECT_FALSE(hub->IsHandBrakePressed());

  f.input().pressKey("space");
  f.frames(3);
  EXPECT_TRUE(hub->IsHandBrakePressed());
  EXPECT_EQ(car->isHandBrakePressed, hub->handbrakeLevel() > 0.1f);
  f.frames(60);
  EXPECT_TRUE(car->isHandBrakePressed);
}

TEST(InputManagerSteering, EachControlModeSteersFromItsOwnSource) {
  enum class Source { RightButton, WheelValue, Tilt };
  struct Case {
    const char* what;
    int controls;
    Source source;
    float value;  // steer value sent, or tilt in g
    float steer;  // what the drive model gets
  };
  const Case cases[] = {
      {"buttons: right held three frames", 1, Source::RightButton, 0, 3 * 0.055f},
      {"buttons: the wheel's value is taken back at once", 1, Source::WheelValue, 0.5f, 0.4f},
      {"wheel: half a turn steers less one return step", 2, Source::WheelValue, 0.5f, 0.4f},
      {"wheel: a tenth of a turn does not steer", 2, Source::WheelValue, 0.1f, 0},
      {"wheel: left", 2, Source::WheelValue, -0.75f, -0.65f},
      {"tilt", 3, Source::Tilt, -0.3f, -0.3f},
      {"tilt beyond 1 g", 3, Source::Tilt, 1.6f, 1},
      {"tilt ignores the wheel", 3, Source::WheelValue, 0.8f, 0},
      {"wheel without the button rule", 4, Source::WheelValue, 0.1f, 0.1f},
      {"an unknown layout steers only by value", 9, Source::WheelValue, -0.6f, -0.6f},
      {"an unknown layout ignores buttons", 9, Source::RightButton, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    f.progress().setControls(c.controls);
    f.makeBuses(1);
    InputManager* hub = f.makeHub();
    if (c.source == Source::RightButton) hub->SteerRightDown();
    if (c.source == Source::Tilt) f.input().setAcceleration({c.value, 0, -1});
    for (int i = 0; i < 3; ++i) {
      if (c.source == Source::WheelValue) hub->SetSteerValue(c.value);
      f.frames();
    }
    EXPECT_NEAR(f.cars[0]->steerValue, c.steer, 1e-6f);
  }
}

TEST(InputManagerSteering, SwitchControlsChangesTheModeAndLetsGoOfTheSteeringButtons) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  hub->SteerRightDown();
  f.frames(20);
  EXPECT_EQ(f.cars[0]->steerValue, 1);
  hub->object().sendMessage("SwitchControls", 2, true);
  EXPECT_EQ(hub->controlMode(), 1);
  f.frames(10);
  EXPECT_EQ(f.cars[0]->steerValue, 0);
}

TEST(InputManagerReset, LetsGoOfEverythingHeldButKeepsTheGearAndTheValues) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  hub->SwitchGear(nullptr);
  hub->AcceleratorDown(nullptr);
  hub->SteerLeftDown();
  hub->HandbrakeDown();
  f.frames(20);
  const DriveInput before = hub->driveInput();
  EXPECT_EQ(before.motorInput, -1);
  EXPECT_EQ(before.steerValue, -1);
  EXPECT_TRUE(before.handbrake);

  hub->object().sendMessage("Reset", {}, true);
  EXPECT_FALSE(hub->IsAcceleratorPressed());
  EXPECT_FALSE(hub->IsReversePressed());
  EXPECT_FALSE(hub->IsHandBrakePressed());
  EXPECT_TRUE(hub->reverseGear());
  EXPECT_EQ(hub->driveInput().motorInput, before.motorInput);
  EXPECT_EQ(hub->driveInput().steerValue, before.steerValue);
  f.frames(10);
  EXPECT_EQ(hub->driveInput().motorInput, 0);
  EXPECT_EQ(hub->driveInput().steerValue, 0);
  EXPECT_FALSE(hub->driveInput().handbrake);
  EXPECT_TRUE(f.cars[0]->isReverseGear);
}

TEST(InputManagerKeys, TheBackKeyPausesAndResumesOnlyWhileTheLevelIsOn) {
  struct Case {
    const char* what;
    const char* key;
    bool failed, complete, shownBefore;
    bool shownAfter;
    Strings messages;
  };
  const Case cases[] = {
      {"pauses", "escape", false, false, false, true, {"PauseClicked"}},
      {"pad start pauses", "pad start", false, false, false, true, {"PauseClicked"}},
      {"resumes", "escape", false, false, true, true, {"ResumeClicked"}},
      {"after failure", "escape", true, false, false, false, {}},
      {"after completion", "escape", false, true, false, false, {}},
      {"paused, then failed", "escape", true, false, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    f.makeBuses(1);
    MessageProbe* pause = f.probe("Pause", c.shownBefore);
    InputManager* hub = f.makeHub();
    hub->pauseDialog = &pause->object();
    f.frames();
    Constants::isLevelFail = c.failed;
    Constants::isLevelComplete = c.complete;
    f.tap(c.key);
    EXPECT_EQ(pause->object().activeSelf(), c.shownAfter);
    EXPECT_EQ(pause->received, c.messages);
    EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
  }
}

TEST(InputManagerKeys, TheBackKeyWithoutAPauseDialogOnlyWarnsOnce) {
  InputFixture f;
  f.makeBuses(1);
  f.makeHub();
  f.tap("escape");
  f.tap("escape");
  ASSERT_EQ(f.warnings().size(), 1u);
  EXPECT_NE(f.warnings()[0].find("'pauseDialog' is not set"), std::string::npos);
}

TEST(InputManagerKeys, SlowMotionFreezesTheBusOnItsLastInputUntilTheDriveModelClearsIt) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  CarControl* car = f.cars[0];
  hub->AcceleratorDown(nullptr);
  f.frames(4);
  ASSERT_EQ(car->motorInput, 1);

  f.tap("t");
  EXPECT_FLOAT_EQ(f.engine.time().timeScale(), 0.1f);
  EXPECT_TRUE(Constants::isSlowMotion);
  hub->AcceleratorUp(nullptr);
  hub->SteerRightDown();
  f.frames(10);
  EXPECT_EQ(car->motorInput, 1);
  EXPECT_EQ(car->steerValue, 0);

  f.tap("t");
  EXPECT_EQ(f.engine.time().timeScale(), 1);
  EXPECT_TRUE(Constants::isSlowMotion);
  f.frames(10);
  EXPECT_EQ(car->motorInput, 1);

  Constants::isSlowMotion = false;  // as the drive model's game over does
  f.frames(20);
  EXPECT_EQ(car->motorInput, 0);
  EXPECT_EQ(car->steerValue, 1);
}

TEST(InputManagerKeys, TheSlowMotionButtonTogglesOnlyTheTimeScale) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  hub->SlowMotion();
  EXPECT_FLOAT_EQ(f.engine.time().timeScale(), 0.1f);
  hub->SlowMotion();
  EXPECT_EQ(f.engine.time().timeScale(), 1);
  f.engine.time().setTimeScale(0.00005f);  // paused: the button resumes
  hub->SlowMotion();
  EXPECT_EQ(f.engine.time().timeScale(), 1);
  EXPECT_FALSE(Constants::isSlowMotion);
}

TEST(InputManagerKeys, TheCameraKeyAndButtonEachSwitchTheRigOnce) {
  InputFixture f;
  f.makeBuses(1);
  MessageProbe* rig = f.probe("CameraRig");
  InputManager* hub = f.makeHub();
  hub->carCam = rig;
  f.tap("c");
  EXPECT_EQ(rig->count("ChangeCamera"), 1);
  hub->SwitchCamera();
  EXPECT_EQ(rig->count("ChangeCamera"), 2);
  EXPECT_TRUE(f.errors().empty());

  hub->carCam = nullptr;
  hub->SwitchCamera();
  hub->SwitchCamera();
  ASSERT_EQ(f.errors().size(), 1u);
  EXPECT_NE(f.errors()[0].find("'carCam' is not set"), std::string::npos);
}

TEST(InputManagerGear, TheGearButtonShowsTheGearAndTellsTheDriveModel) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  hub->gearDImage = f.engine.assets().get<bl::Sprite>("gearD");
  hub->gearRImage = f.engine.assets().get<bl::Sprite>("gearR");
  ASSERT_TRUE(hub->gearDImage && hub->gearRImage);
  bl::Image* button = f.image("Gear", {1500, 300}, {140, 140});
  button->sprite = hub->gearDImage;

  hub->object().sendMessage("SwitchGear", bl::Ref<bl::Object>(&button->object()), true);
  EXPECT_EQ(button->sprite, hub->gearRImage);
  EXPECT_TRUE(f.cars[0]->isReverseGear);
  hub->SwitchGear(&button->object());
  EXPECT_EQ(button->sprite, hub->gearDImage);
  EXPECT_FALSE(f.cars[0]->isReverseGear);
  EXPECT_TRUE(f.errors().empty());

  bl::Object* plain = f.engine.createObject("NoImage");
  hub->SwitchGear(plain);
  EXPECT_TRUE(hub->reverseGear());
  ASSERT_EQ(f.errors().size(), 1u);
  EXPECT_NE(f.errors()[0].find("'NoImage' has no Image"), std::string::npos) << f.errors()[0];
}

TEST(InputManagerScene, RestartReloadsTheRunningScene) {
  InputFixture f;
  int builds = 0;
  f.engine.scenes().addScene("InputTestScene", [&](bl::Engine& e, bl::LoadContext&) {
    ++builds;
    e.createObject("InputManager")->addComponent<InputManager>();
  });
  ASSERT_TRUE(f.engine.scenes().loadSceneNow("InputTestScene"));
  InputManager* hub = f.engine.find("InputManager")->getComponent<InputManager>();
  f.engine.log().clear();
  hub->Restart();
  f.frames();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(f.engine.scenes().activeSceneName(), "InputTestScene");
}

}  // namespace
}  // namespace busline::test
