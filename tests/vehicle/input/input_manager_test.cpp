// The driver input hub on stand-in buses: which bus it takes, what it writes
// into the drive model from pedals, gear, steering modes, keys and messages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_click.h"
#include "vehicle/input/rotate_to_script.h"

namespace busline::test {
namespace {

using Strings = std::vector<std::string>;

// The saved control layout counts from 1 and the hub's mode from 0, so a saved 2 gives mode 1.
// With nothing saved the hub takes bus 0 and mode 0. A saved bus outside 0 to 2 is reported once
// and replaced by bus 0.
TEST(InputManagerStart, TakesTheSavedBusOutOfItsHolderAndTheSavedControlMode) {
  struct Case {
    const char* what;
    // An empty optional leaves the key unsaved, which is a different case from saving a 0.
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
    // Each case gets its own engine and scratch folder, so no saved value or logged error carries
    // over to the next.
    InputFixture f;
    if (c.car) f.progress().setCar(*c.car);
    if (c.controls) f.progress().setControls(*c.controls);
    f.makeBuses(3);
    // Moving the holder makes local and world positions differ: bus 2 sits at local x 10 but world
    // x 110. Taking it out of the holder must keep the 110.
    f.buses->transform().setPosition({100, 0, 0});
    const bl::Vec3 wasAt = f.cars[static_cast<size_t>(c.bus)]->transform().position();
    InputManager* hub = f.makeHub(true);
    f.frames();

    ASSERT_EQ(hub->car(), f.cars[static_cast<size_t>(c.bus)]);
    bl::Object& bus = hub->car()->object();
    EXPECT_TRUE(bus.activeInHierarchy());
    EXPECT_EQ(bus.parent(), nullptr);
    EXPECT_EQ(bus.transform().position(), wasAt);
    // All three buses carry the tag "Car", and the two left in the holder stay inactive. The
    // lookup by tag has to give the driven one.
    EXPECT_EQ(f.engine.findWithTag("Car"), &bus);
    EXPECT_TRUE(hub->car()->reverseWithGear);
    EXPECT_EQ(f.buses->transform().childCount(), 2);
    EXPECT_EQ(hub->controlMode(), c.mode);
    if (c.error) {
      ASSERT_EQ(f.errors().size(), 1u);
      EXPECT_NE(f.errors()[0].find(c.error), std::string::npos) << f.errors()[0];
      EXPECT_NE(f.errors()[0].find("bus 0 is driven instead"), std::string::npos);
    } else {
      // The streamed text is evaluated only when the expectation fails, so indexing the list is
      // fine although it is normally empty.
      EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
    }
  }
}

TEST(InputManagerStart, WithoutABusToDriveItSaysWhyAndKeepsRunning) {
  // `buses` and `withDriveModel` together pick how far the setup gets: no holder, a holder without
  // children, or a holder whose one child lacks a CarControl.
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
    // With -1 the holder is never made, so `f.buses` stays null and makeHub hands that null to the
    // hub. With 0 the holder exists but has no children.
    if (c.buses >= 0) f.makeBuses(c.buses);
    // The bare bus is added by hand because makeBuses gives each of its buses a CarControl.
    if (!c.withDriveModel) f.engine.createObject("Bus0", &f.buses->transform(), false);
    InputManager* hub = f.makeHub();
    // Input comes in before the first frame and with no bus to pass it to. The hub has to take it
    // without a crash.
    hub->AcceleratorDown(nullptr);
    hub->SetSteerValue(0.5f);
    f.frames(3);
    EXPECT_EQ(hub->car(), nullptr);
    // Two input calls and three frames still give a single error, so the hub must report the
    // missing bus once and not on every frame.
    ASSERT_EQ(f.errors().size(), 1u);
    EXPECT_NE(f.errors()[0].find(c.error), std::string::npos) << f.errors()[0];
    EXPECT_NE(f.errors()[0].find("InputManager on 'InputManager'"), std::string::npos);
  }
}

enum class Pedal { Accelerator, Reverse };

// The gear turns the accelerator round but not the reverse pedal: in R both pedals give -1. Every
// case checks one frame of build-up, the full value, and the way back to 0.
TEST(InputManagerPedals, DriveTheBusAndInGearRTheAcceleratorReverses) {
  struct Case {
    const char* what;
    bool gearR;
    Pedal pedal;
    // The full motor input. Its sign also tells which of the two pressed flags is expected.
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
    // No frame runs between the switch and the check, so SwitchGear itself must pass the gear to
    // the drive model.
    if (c.gearR) hub->SwitchGear(nullptr);
    EXPECT_EQ(car->isReverseGear, c.gearR);
    if (c.pedal == Pedal::Accelerator)
      hub->AcceleratorDown(nullptr);
    else
      hub->ReverseDown(nullptr);
    f.frames();
    // One frame at 20/s gives 20/64 = 0.3125, which shows that the input builds up and does not
    // jump to full.
    EXPECT_FLOAT_EQ(car->motorInput, c.motor * 20 * kFrame);
    f.frames(3);  // 20/s for 4/64 s: full
    EXPECT_EQ(car->motorInput, c.motor);
    // The flags follow the direction of the drive and not the pedal: the accelerator in R sets the
    // reverse flag, on the bus and on the hub alike.
    EXPECT_EQ(car->isAcceleratorPressed, c.motor > 0);
    EXPECT_EQ(car->isReversePressed, c.motor < 0);
    EXPECT_EQ(hub->IsAcceleratorPressed(), c.motor > 0);
    EXPECT_EQ(hub->IsReversePressed(), c.motor < 0);

    if (c.pedal == Pedal::Accelerator)
      hub->AcceleratorUp(nullptr);
    else
      hub->ReverseUp(nullptr);
    // Four frames could take 1.25 off an input of 1. The exact 0 below holds only if the return
    // stops at the centre and does not swing on to -0.25.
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
  // Nothing but its name "Time" ties this probe to the hub. No frame runs in this test either, so
  // the message has to go out during the pedal call itself.
  MessageProbe* timer = f.probe("Time");
  InputManager* hub = f.makeHub();
  hub->SwitchGear(nullptr);
  hub->AcceleratorDown(nullptr);  // in R: reversing does not start the clock
  hub->AcceleratorUp(nullptr);
  EXPECT_FALSE(hub->timerStarted());
  EXPECT_EQ(timer->count("StartTimer"), 0);
  hub->SwitchGear(nullptr);
  // Three presses in D must still give one message; the presses in R before them must not have
  // used it up.
  for (int i = 0; i < 3; ++i) {
    hub->AcceleratorDown(nullptr);
    hub->AcceleratorUp(nullptr);
  }
  EXPECT_TRUE(hub->timerStarted());
  EXPECT_EQ(timer->count("StartTimer"), 1);
}

TEST(InputManagerPedals, TheKeyboardThrottleInDStartsTheLevelTimerOnceAndReverseDoesNot) {
  InputFixture f;
  f.makeBuses(1);
  MessageProbe* timer = f.probe("Time");
  InputManager* hub = f.makeHub();
  // The down key goes first, so that a timer started by any vertical input, and not just by
  // throttle, would show up as a count of 1.
  f.input().pressKey("down");
  f.frames(10);
  f.input().releaseKey("down");
  f.frames(2);
  EXPECT_EQ(timer->count("StartTimer"), 0) << "braking or reversing does not start the clock";
  for (int i = 0; i < 2; ++i) {
    f.input().pressKey("up");
    f.frames(10);
    f.input().releaseKey("up");
    f.frames(2);
  }
  EXPECT_TRUE(hub->timerStarted());
  EXPECT_EQ(timer->count("StartTimer"), 1);
}

// The keyboard axis stays at -1 throughout. The pedal overrides it while pressed, and the axis
// takes over again afterwards without a new key press.
TEST(InputManagerPedals, AHeldKeyboardAxisGivesWayToAPedalOnlyWhileItIsHeld) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  CarControl* car = f.cars[0];
  f.input().pressKey("down");
  // The axis itself takes time to build up. 40 frames are 0.625 s, and the assertion makes sure it
  // has reached its end before the pedal comes in.
  f.frames(40);
  ASSERT_EQ(f.input().axis("Vertical"), -1);
  EXPECT_EQ(car->motorInput, -1);
  hub->AcceleratorDown(nullptr);
  // From -1 to 1 is a span of 2. At 20/s that takes 6.4 frames, so 8 are enough, and the same goes
  // for the way back.
  f.frames(8);
  EXPECT_EQ(car->motorInput, 1);
  hub->AcceleratorUp(nullptr);
  f.frames(8);
  EXPECT_EQ(car->motorInput, -1);
}

TEST(InputManagerPedals, PedalOperationsTiltTheirPedalAndBack) {
  using Op = void (InputManager::*)(bl::Object*);
  // `down` and `up` are pointers to the hub's methods, so one loop body serves all three pedals.
  // The object passed to them is the pedal image to tilt.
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
    // The pedal needs this component before the hub is told to tilt it.
    pedal.addComponent<RotateToScript>();
    (hub->*c.down)(&pedal);
    f.frames(24);  // 0.375 s: past the 0.35 s tilt
    EXPECT_NEAR(pedal.transform().localEulerAngles().x, 35, 1e-3f);
    (hub->*c.up)(&pedal);
    f.frames(24);
    // The angle between the two rotations is compared instead of Euler angles, because a tiny rest
    // below zero could read as almost 360 degrees.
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
  // The level falls at 20/s as well, so four frames are more than enough to bring it from 0.3125
  // to below the threshold.
  f.frames(4);
  EXPECT_FALSE(car->isHandBrakePressed);
  EXPECT_FALSE(hub->IsHandBrakePressed());

  f.input().pressKey("space");
  f.frames(3);
  // The hub counts the key as a pull from the start, while the bus follows the level. After three
  // frames the level may lie on either side of 0.1, so the next check compares the two instead of
  // fixing a result.
  EXPECT_TRUE(hub->IsHandBrakePressed());
  EXPECT_EQ(car->isHandBrakePressed, hub->handbrakeLevel() > 0.1f);
  f.frames(60);
  EXPECT_TRUE(car->isHandBrakePressed);
}

// The same kinds of input are sent to different layouts, to show which source each one listens to
// and which it ignores.
TEST(InputManagerSteering, EachControlModeSteersFromItsOwnSource) {
  enum class Source { RightButton, WheelValue, Tilt };
  struct Case {
    const char* what;
    int controls;
    Source source;
    float value;  // steer value sent, or tilt in g
    float steer;  // what the drive model gets
  };
  // Layout 1 moves 3.3/s towards a held button, 3 * 3.3 / 64 = 0.155 after three frames, and
  // returns at 6/s, so a sent 0.5 ends at 0.5 - 6/64 = 0.406. Layout 2 takes 0.1 off the sent
  // value towards the centre: 0.5 gives 0.4, -0.75 gives -0.65 and 0.1 gives 0. Layout 4 passes
  // the value on as it is, and tilt stops at 1.
  const Case cases[] = {
      {"buttons: right held three frames", 1, Source::RightButton, 0, 3 * 3.3f * kFrame},
      {"buttons: the wheel's value is taken back at once", 1, Source::WheelValue, 0.5f, 0.5f - 6 * kFrame},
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
    // Only the sideways part steers; the -1 is gravity on a device lying flat.
    if (c.source == Source::Tilt) f.input().setAcceleration({c.value, 0, -1});
    for (int i = 0; i < 3; ++i) {
      // The value is sent again before each frame and replaces the last one. That is why the
      // expected results are short by one return step and not by three.
      if (c.source == Source::WheelValue) hub->SetSteerValue(c.value);
      f.frames();
    }
    EXPECT_NEAR(f.cars[0]->steerValue, c.steer, 1e-6f);
  }
}

enum class Hold { Nothing, Right, Left, Accelerator, Reverse, Handbrake };

// Turns a hold into the matching Down or Up call. The pedals get a null image, so nothing is
// tilted, and Nothing is a real case so that a phase can simply let go.
void setHeld(InputManager& hub, Hold hold, bool down) {
  switch (hold) {
    case Hold::Nothing:
      break;
    case Hold::Right:
      down ? hub.SteerRightDown() : hub.SteerRightUp();
      break;
    case Hold::Left:
      down ? hub.SteerLeftDown() : hub.SteerLeftUp();
      break;
    case Hold::Accelerator:
      down ? hub.AcceleratorDown(nullptr) : hub.AcceleratorUp(nullptr);
      break;
    case Hold::Reverse:
      down ? hub.ReverseDown(nullptr) : hub.ReverseUp(nullptr);
      break;
    case Hold::Handbrake:
      down ? hub.HandbrakeDown() : hub.HandbrakeUp();
      break;
  }
}

// Controls build up and let go by the second, not by the frame: the same
// hold gives the bus the same input at 20, 60 and 144 frames a second. The
// times are whole frames at each rate.
TEST(InputManagerRates, TheSameHoldGivesTheSameInputAtAnyFrameRate) {
  // A stretch of time with one control held. The phases of a case run one after the other in the
  // same engine.
  struct Phase {
    Hold hold;
    double seconds;
  };
  struct Case {
    const char* what;
    int controls;
    float wheelValue;  // sent every frame in layout 2
    std::vector<Phase> phases;
    // The values expected at the end of the last phase.
    float steer, motor, handbrake;
  };
  // The results follow from rate times time: 3.3/s for 0.25 s is 0.825, and for 0.5 s it would be
  // 1.65, held at 1. The return at 6/s needs 1/6 s from full lock, so 0.25 s reaches 0. The
  // wheel's 0.1 is the same at every frame rate, so it must not be scaled by the frame time.
  const Case cases[] = {
      {"right button a quarter second", 1, 0, {{Hold::Right, 0.25}}, 0.825f, 0, 0},
      {"left button to full lock", 1, 0, {{Hold::Left, 0.5}}, -1, 0, 0},
      {"full lock let go for a quarter second", 1, 0, {{Hold::Right, 0.5}, {Hold::Nothing, 0.25}}, 0, 0, 0},
      {"accelerator", 1, 0, {{Hold::Accelerator, 0.25}}, 0, 1, 0},
      {"accelerator let go", 1, 0, {{Hold::Accelerator, 0.25}, {Hold::Nothing, 0.25}}, 0, 0, 0},
      {"reverse", 1, 0, {{Hold::Reverse, 0.25}}, 0, -1, 0},
      {"handbrake", 1, 0, {{Hold::Handbrake, 0.25}}, 0, 0, 1},
      {"handbrake let go", 1, 0, {{Hold::Handbrake, 0.25}, {Hold::Nothing, 0.25}}, 0, 0, 0},
      {"wheel half turned", 2, 0.5f, {{Hold::Nothing, 0.25}}, 0.4f, 0, 0},
      {"wheel within its dead band", 2, 0.1f, {{Hold::Nothing, 0.25}}, 0, 0, 0},
  };
  for (int fps : {20, 60, 144}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(fps) + " fps");
      InputFixture f;
      f.progress().setControls(c.controls);
      f.makeBuses(1);
      InputManager* hub = f.makeHub();
      Hold held = Hold::Nothing;
      for (const Phase& phase : c.phases) {
        // The old hold ends before the new one starts, so two controls are never held together. On
        // the first phase this does nothing, as `held` is still Nothing.
        setHeld(*hub, held, false);
        held = phase.hold;
        setHeld(*hub, held, true);
        // A quarter second is 5, 15 or 36 frames at the three rates.
        const long frames = std::lround(phase.seconds * fps);
        for (long i = 0; i < frames; ++i) {
          if (c.controls == 2) hub->SetSteerValue(c.wheelValue);
          f.frames(1, 1.0 / fps);
        }
      }
      const CarControl& car = *f.cars[0];
      // These frame times are not powers of two, so their sums carry rounding errors and the
      // results are compared with a tolerance.
      EXPECT_NEAR(car.steerValue, c.steer, 1e-4f);
      EXPECT_NEAR(car.motorInput, c.motor, 1e-4f);
      EXPECT_NEAR(hub->handbrakeLevel(), c.handbrake, 1e-4f);
      EXPECT_EQ(car.isHandBrakePressed, c.handbrake > 0.1f);
    }
  }
}

TEST(InputManagerSteering, SwitchControlsChangesTheModeAndLetsGoOfTheSteeringButtons) {
  InputFixture f;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  hub->SteerRightDown();
  f.frames(20);
  EXPECT_EQ(f.cars[0]->steerValue, 1);
  // The message counts layouts from 1 like the saved value does, so 2 gives mode 1.
  hub->object().sendMessage("SwitchControls", 2, true);
  EXPECT_EQ(hub->controlMode(), 1);
  // SteerRightUp is never called. The steering can come back to 0 only because the switch dropped
  // the held button.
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
  // Full lock at 3.3/s takes 19.4 frames, so 20 is the first whole number that reaches it.
  f.frames(20);
  // A copy, so that the values from before the reset are still there to compare with afterwards.
  const DriveInput before = hub->driveInput();
  EXPECT_EQ(before.motorInput, -1);
  EXPECT_EQ(before.steerValue, -1);
  EXPECT_TRUE(before.handbrake);

  hub->object().sendMessage("Reset", {}, true);
  EXPECT_FALSE(hub->IsAcceleratorPressed());
  EXPECT_FALSE(hub->IsReversePressed());
  EXPECT_FALSE(hub->IsHandBrakePressed());
  EXPECT_TRUE(hub->reverseGear());
  // Checked before a frame runs: Reset drops the holds but does not zero the values. They run back
  // at their usual rates in the frames that follow, so the bus gets no sudden jump.
  EXPECT_EQ(hub->driveInput().motorInput, before.motorInput);
  EXPECT_EQ(hub->driveInput().steerValue, before.steerValue);
  // 11 frames are 0.172 s; 10 would be 0.156 s and too short.
  f.frames(11);  // past the 1/6 s the steering needs back to the centre
  EXPECT_EQ(hub->driveInput().motorInput, 0);
  EXPECT_EQ(hub->driveInput().steerValue, 0);
  EXPECT_FALSE(hub->driveInput().handbrake);
  EXPECT_TRUE(f.cars[0]->isReverseGear);
}

// A handbrake without an image is a plain button: its message takes no argument.
TEST(InputManagerHandbrake, APlainSceneButtonPullsAndReleasesIt) {
  // "Held" works the handbrake by press and release, while "On" and "Off" each use a whole click.
  // None of the calls carries an argument, so the messages must be accepted without one.
  const char* scene = R"({"objects": [
    {"name": "Buses", "children": [
      {"name": "Bus0", "tag": "Car", "active": false, "components": [{"type": "CarControl", "enabled": false}]}]},
    {"name": "InputManager", "components": [{"type": "InputManager", "buses": "@/Buses"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}], "children": [
      {"name": "Held", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 200]},
       "components": [{"type": "Image", "sprite": "sprite:handbrake"},
                      {"type": "PointerEvents",
                       "onPointerDown": [{"target": "@/InputManager", "method": "HandbrakeDown"}],
                       "onPointerUp": [{"target": "@/InputManager", "method": "HandbrakeUp"}]}]},
      {"name": "On", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200], "sizeDelta": [150, 150]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "@/InputManager", "method": "HandbrakeDown"}]}]},
      {"name": "Off", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [400, 200], "sizeDelta": [150, 150]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "@/InputManager", "method": "HandbrakeUp"}]}]}]}
  ]})";
  InputFixture f;
  const auto scenes = f.folder.path() / "scenes";
  // The folder has to exist first, since opening a file in a missing folder fails without an
  // exception.
  std::filesystem::create_directories(scenes);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the scene is loaded.
  std::ofstream(scenes / "HandbrakeButton.json") << scene;
  f.engine.scenes().addFolder(scenes);
  ASSERT_TRUE(f.engine.scenes().loadSceneNow("HandbrakeButton"));
  f.frames();
  InputManager* hub = f.engine.find("InputManager")->getComponent<InputManager>();
  ASSERT_NE(hub->car(), nullptr);
  const CarControl& car = *hub->car();

  // Pointer input is in screen pixels, so the position is taken from the laid-out rectangle and
  // not from the numbers in the scene.
  const bl::Vec2 at = f.engine.find("Canvas/Held")->getComponent<bl::RectTransform>()->screenRect().center();
  f.input().pointerDown(0, at.x, at.y);
  f.frames(3);
  EXPECT_TRUE(hub->IsHandBrakePressed());
  EXPECT_TRUE(car.isHandBrakePressed);
  f.input().pointerUp(0, at.x, at.y);
  f.frames(6);
  EXPECT_FALSE(hub->IsHandBrakePressed());
  EXPECT_FALSE(car.isHandBrakePressed);

  ASSERT_TRUE(bl::clickObject(f.engine, *f.engine.find("Canvas/On")));
  // The click is already over, yet the handbrake stays pulled: letting go is the other button's
  // job.
  f.frames(3);
  EXPECT_TRUE(car.isHandBrakePressed);
  ASSERT_TRUE(bl::clickObject(f.engine, *f.engine.find("Canvas/Off")));
  f.frames(6);
  EXPECT_FALSE(car.isHandBrakePressed);
  EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
}

TEST(InputManagerIndicators, KeysAndMessagesSwitchTheBussOwnIndicators) {
  InputFixture f;
  f.makeBuses(1);
  CarControl* car = f.cars[0];
  // Both indicators start switched off and are set on the bus before the hub is made.
  bl::Object* left = f.engine.createObject("LeftIndicator", &car->transform(), false);
  bl::Object* right = f.engine.createObject("RightIndicator", &car->transform(), false);
  car->leftIndicator = left;
  car->rightIndicator = right;
  InputManager* hub = f.makeHub();
  f.tap("z");
  EXPECT_TRUE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  f.tap("x");
  EXPECT_TRUE(right->activeSelf()) << "both may be on at once";
  // The message toggles. That it turns the left indicator off also proves that the "x" key had
  // left it on.
  hub->object().sendMessage("LeftIndicatorClicked", {}, true);
  EXPECT_FALSE(left->activeSelf());
  hub->object().sendMessage("RightIndicatorClicked", {}, true);
  EXPECT_FALSE(right->activeSelf());
  EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
}

// The hub picks the message by whether the dialog is showing. Once the level has failed or is
// complete, the key does nothing, even with the dialog open.
TEST(InputManagerKeys, TheBackKeyPausesAndResumesOnlyWhileTheLevelIsOn) {
  struct Case {
    const char* what;
    const char* key;
    bool failed, complete, shownBefore;
    // True in the "resumes" case as well: the hub sends ResumeClicked and leaves hiding to the
    // dialog, and the probe only records.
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
    // These flags are static, so they are set after the fixture's constructor has reset Constants.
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

// The slow-motion key freezes the bus on its last input. However slow motion
// ends, the bus must be driven again: a flag left set would keep the last
// throttle and steering for good.
TEST(InputManagerKeys, SlowMotionFreezesTheBusOnItsLastInputUntilTimeRunsNormallyAgain) {
  struct Case {
    // Gets the running fixture and hub, and brings time back to normal in its own way.
    const char* what;
    std::function<void(InputFixture&, InputManager&)> endSlowMotion;
  };
  const Case cases[] = {
      {"the key again", [](InputFixture& f, InputManager&) { f.tap("t"); }},
      {"the slow-motion button", [](InputFixture&, InputManager& hub) { hub.SlowMotion(); }},
      {"a pause and its resume",
       [](InputFixture& f, InputManager&) {
         // So small a scale stands for a pause. It replaces the 0.1 of slow motion, and the resume
         // then sets 1 without touching the flag.
         f.engine.time().setTimeScale(0.00005f);
         f.frames(3);
         f.engine.time().setTimeScale(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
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
    // All three controls change during the freeze. None of it may reach the bus now, but the hub
    // must remember it for when the freeze ends.
    hub->AcceleratorUp(nullptr);
    hub->SteerRightDown();
    hub->HandbrakeDown();
    f.frames(10);
    EXPECT_EQ(car->motorInput, 1) << "frozen on the last input";
    EXPECT_EQ(car->steerValue, 0);
    EXPECT_FALSE(car->isHandBrakePressed);

    c.endSlowMotion(f, *hub);
    // The steering starts from 0 here, so 20 frames at normal speed are just enough for full lock.
    f.frames(20);
    EXPECT_EQ(f.engine.time().timeScale(), 1);
    EXPECT_FALSE(Constants::isSlowMotion);
    EXPECT_EQ(car->motorInput, 0);
    EXPECT_EQ(car->steerValue, 1);
    EXPECT_TRUE(car->isHandBrakePressed);
  }
}

// The flag outlives scene loads: a restart or the next level in slow motion
// starts at normal time, and its bus must answer.
TEST(InputManagerKeys, ASlowMotionFlagLeftByAnEarlierSceneDoesNotLockTheBus) {
  InputFixture f;
  // Set after the fixture, whose constructor resets Constants. Time runs at scale 1, so flag and
  // time scale disagree, and the hub has to go by the time scale and clear the flag.
  Constants::isSlowMotion = true;
  f.makeBuses(1);
  InputManager* hub = f.makeHub();
  hub->SteerLeftDown();
  f.frames(20);
  EXPECT_FALSE(Constants::isSlowMotion);
  EXPECT_EQ(f.cars[0]->steerValue, -1);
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
  // The button goes back to 1 from any slowed time, so out of a pause it does not lead into slow
  // motion.
  hub->SlowMotion();
  EXPECT_EQ(f.engine.time().timeScale(), 1);
  EXPECT_FALSE(Constants::isSlowMotion);
}

TEST(InputManagerKeys, TheCameraKeyAndButtonEachSwitchTheRigOnce) {
  InputFixture f;
  f.makeBuses(1);
  MessageProbe* rig = f.probe("CameraRig");
  InputManager* hub = f.makeHub();
  // The field takes any component, since the hub only sends it a message. A probe can therefore
  // stand in for the camera rig.
  hub->carCam = rig;
  f.tap("c");
  EXPECT_EQ(rig->count("ChangeCamera"), 1);
  hub->SwitchCamera();
  EXPECT_EQ(rig->count("ChangeCamera"), 2);
  EXPECT_TRUE(f.errors().empty());

  hub->carCam = nullptr;
  // Called twice to show that the missing rig is reported once.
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
  // Without this check, two sprites that failed to load would both be null and the comparisons
  // below would pass without proving anything.
  ASSERT_TRUE(hub->gearDImage && hub->gearRImage);
  bl::Image* button = f.image("Gear", {1500, 300}, {140, 140});
  button->sprite = hub->gearDImage;

  // The first switch goes by message with the button as its argument, the second by direct call;
  // both must have the same effect.
  hub->object().sendMessage("SwitchGear", bl::Ref<bl::Object>(&button->object()), true);
  EXPECT_EQ(button->sprite, hub->gearRImage);
  EXPECT_TRUE(f.cars[0]->isReverseGear);
  hub->SwitchGear(&button->object());
  EXPECT_EQ(button->sprite, hub->gearDImage);
  EXPECT_FALSE(f.cars[0]->isReverseGear);
  EXPECT_TRUE(f.errors().empty());

  bl::Object* plain = f.engine.createObject("NoImage");
  // A button without an Image costs only the picture: the error is logged, but the gear still
  // changes.
  hub->SwitchGear(plain);
  EXPECT_TRUE(hub->reverseGear());
  ASSERT_EQ(f.errors().size(), 1u);
  EXPECT_NE(f.errors()[0].find("'NoImage' has no Image"), std::string::npos) << f.errors()[0];
}

TEST(InputManagerScene, RestartReloadsTheRunningScene) {
  InputFixture f;
  int builds = 0;
  // The scene is built by this function instead of a file, so counting its calls counts the loads.
  f.engine.scenes().addScene("InputTestScene", [&](bl::Engine& e, bl::LoadContext&) {
    ++builds;
    e.createObject("InputManager")->addComponent<InputManager>();
  });
  ASSERT_TRUE(f.engine.scenes().loadSceneNow("InputTestScene"));
  InputManager* hub = f.engine.find("InputManager")->getComponent<InputManager>();
  f.engine.log().clear();
  hub->Restart();
  // The restart is given a frame to take effect. `hub` belongs to the first build and is not used
  // after this.
  f.frames();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(f.engine.scenes().activeSceneName(), "InputTestScene");
}

}  // namespace
}  // namespace busline::test
