// The hub template with its two layouts in a small scene: where the controls
// sit on landscape phone screens, and every control driving the hub through
// real pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "vehicle/input/steering_wheel.h"

namespace busline::test {
namespace {

// The smallest scene the hub template needs: one bus, a probe standing in for the camera, and a
// click sound. The lamps start off so a switched-on indicator is visible, and CarControl is
// disabled, so the tests can read the inputs the hub writes to it. The last entry adds the scene's
// references to the template's InputManager.
const char* kScene = R"({"objects": [
  {"name": "Buses", "children": [
    {"name": "Bus0", "tag": "Car", "active": false,
     "components": [{"type": "CarControl", "enabled": false, "leftIndicator": "@LeftLamp", "rightIndicator": "@RightLamp"}],
     "children": [{"name": "Steer", "transform": {"rotation": [55, 0, 0]}},
                  {"name": "LeftLamp", "active": false}, {"name": "RightLamp", "active": false}]}]},
  {"name": "CameraRig", "components": [{"type": "InputTestProbe"}]},
  {"name": "Sfx", "components": [{"type": "AudioSource", "playOnAwake": false}, {"type": "Sfx", "buttonSound": "clip:click"}]},
  {"template": "Prefabs/Controls/InputManager",
   "components": [{"type": "InputManager", "buses": "@/Buses", "carCam": "@/CameraRig:InputTestProbe", "sfx": "@/Sfx:Sfx"}]}
]})";

// Names must match the children of Layout1 in the template, as control() looks them up by path.
const std::vector<std::string> kLayout1 = {"SteerLeft",     "SteerRight",    "Horn",      "Accelerator",
                                           "Brake",         "Gear",          "Handbrake", "Camera",
                                           "LeftIndicator", "RightIndicator"};
// The same controls, except that one wheel replaces the two steering buttons.
const std::vector<std::string> kLayout2 = {"SteeringWheel", "Horn",          "Accelerator",
                                           "Brake",         "Gear",          "Handbrake",
                                           "Camera",        "LeftIndicator", "RightIndicator"};

// Loads the real template through a scene file written on the spot, then offers lookups by layout
// number and control name. The base fixture is built first and provides the engine, the folder and
// the pointer input used here.
struct ControlsFixture : InputFixture {
  InputManager* hub = nullptr;

  explicit ControlsFixture(bl::PixelSize screen = {1920, 1080}) : InputFixture(screen) {
    const auto scenes = folder.path() / "scenes";
    std::filesystem::create_directories(scenes);
    // The temporary stream is closed at the end of this statement, so the scene is fully on disk
    // before the loader reads it.
    std::ofstream(scenes / "ControlsTest.json") << kScene;
    engine.scenes().addFolder(scenes);
    EXPECT_TRUE(engine.scenes().loadSceneNow("ControlsTest"));
    hub = engine.find("InputManager")->getComponent<InputManager>();
  }

  // Finds a layout even while it is hidden, and gives null if the template has none with that
  // number.
  bl::Object* layout(int n) {
    bl::Transform* t = engine.find("InputManager")->transform().find("Controls/Layout" + std::to_string(n));
    return t ? &t->object() : nullptr;
  }
  // The layout itself must exist, since it is used unchecked; only a missing control gives null.
  bl::Object* control(int layoutNumber, const std::string& name) {
    bl::Transform* t = layout(layoutNumber)->transform().find(name);
    return t ? &t->object() : nullptr;
  }
  bl::Rect rectOf(bl::Object& o) { return o.getComponent<bl::RectTransform>()->screenRect(); }
  // The renderer and the input each keep a screen size. Both must be changed together, or pointer
  // positions would no longer agree with where the controls are drawn. The frame afterwards lets
  // the layout follow.
  void setScreen(bl::PixelSize size) {
    bl::RenderWorld::find(engine)->setScreenSize(size);
    input().setScreenSize(size.width, size.height);
    frames();
  }
  void show(int n) {
    layout(n)->setActive(true);
    frames();
  }
};

TEST(ControlsTemplates, BothLayoutsStartHiddenAndLoadCleanly) {
  ControlsFixture f;
  ASSERT_NE(f.hub, nullptr);
  ASSERT_NE(f.layout(1), nullptr);
  ASSERT_NE(f.layout(2), nullptr);
  EXPECT_FALSE(f.layout(1)->activeSelf());
  EXPECT_FALSE(f.layout(2)->activeSelf());
  EXPECT_NE(f.hub->car(), nullptr);
  // Fatal, because the next two checks read through both pointers.
  ASSERT_TRUE(f.hub->gearSound && f.hub->hornSound);
  EXPECT_EQ(f.hub->gearSound->assetName, "tick");
  EXPECT_EQ(f.hub->hornSound->assetName, "horn");
  // gtest evaluates the streamed message only when the check fails, so errors()[0] is not touched
  // while the list is empty.
  EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
}

// Every control of each layout is measured on six screen sizes. Limits are fractions of the screen
// with y growing upwards: at 1280 by 720 a centre must be below 432 px, steering left of 384 px
// and the right-thumb controls right of 768 px.
TEST(ControlsTemplates, ControlsSitUnderTheThumbsOnScreenApartAndBigEnough) {
  struct Screen {
    int width, height;
    bool phone;  // phones get the touch-size check
  };
  const Screen screens[] = {{1280, 720, true},  {1920, 1080, true}, {2340, 1080, true},
                            {2400, 1080, true}, {3200, 1440, true}, {2048, 1536, false}};
  // Names from both layouts; those the current layout lacks simply never match. The horn and the
  // indicators are in neither list, so only the general limits apply to them.
  const std::vector<std::string> steering = {"SteerLeft", "SteerRight", "SteeringWheel"};
  const std::vector<std::string> rightThumb = {"Accelerator", "Brake", "Gear", "Handbrake", "Camera"};
  for (int n : {1, 2}) {
    ControlsFixture f;
    f.show(n);
    for (const Screen& s : screens) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " layout " + std::to_string(n));
      f.setScreen({s.width, s.height});
      const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
      // Starts empty for each screen, as rectangles from another size would give false overlaps.
      std::vector<bl::Rect> placed;
      for (const std::string& name : n == 1 ? kLayout1 : kLayout2) {
        SCOPED_TRACE(name);
        bl::Object* o = f.control(n, name);
        ASSERT_NE(o, nullptr);
        const bl::Rect r = f.rectOf(*o);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, w);
        EXPECT_LE(r.y + r.height, h);
        EXPECT_LT(r.center().y, h * 0.6f) << "within reach of a thumb holding the phone";
        if (std::find(steering.begin(), steering.end(), name) != steering.end()) {
          EXPECT_LT(r.center().x, w * 0.3f);
        }
        if (std::find(rightThumb.begin(), rightThumb.end(), name) != rightThumb.end()) {
          EXPECT_GT(r.center().x, w * 0.6f);
        }
        // About 7 mm on a 6-inch phone held sideways.
        if (s.phone) {
          // The shorter side counts, so a long thin control does not pass. On a 720 px high screen
          // it must reach 79.2 px.
          EXPECT_GE(std::min(r.width, r.height), h * 0.11f);
        }
        // Compares with the controls placed before this one, which covers each pair once and never
        // a control with itself.
        for (const bl::Rect& other : placed) EXPECT_FALSE(r.overlaps(other));
        placed.push_back(r);
      }
    }
  }
}

// The speed readout sits clear of every control, fully on screen, with a
// number large enough to read at a glance on the smallest phone screen.
TEST(ControlsTemplates, BothLayoutsShowTheBusSpeedLegiblyAndClearOfTheControls) {
  const bl::PixelSize screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {3200, 1440}, {2048, 1536}};
  for (int n : {1, 2}) {
    ControlsFixture f;
    f.show(n);
    CarControl* car = f.hub->car();
    ASSERT_NE(car, nullptr);
    bl::Object* meter = f.control(n, "Speedometer");
    ASSERT_NE(meter, nullptr);
    bl::Text* value = meter->transform().find("Value")->object().getComponent<bl::Text>();
    for (const bl::PixelSize& s : screens) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " layout " + std::to_string(n));
      f.setScreen(s);
      // Not a whole number, so the readout has to round it to 57.
      car->Speed = 57.4f;
      f.frames();
      EXPECT_EQ(value->text(), "57");
      const bl::Rect r = f.rectOf(*meter);
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.width, static_cast<float>(s.width));
      EXPECT_LE(r.y + r.height, static_cast<float>(s.height));
      // fontSize is in canvas units, and the scale of the canvas above the layout turns it into
      // pixels. At 720 px high the figures need at least 43.2 px.
      const float scale =
          f.layout(n)->transform().parent()->object().getComponent<bl::Canvas>()->scaleFactor();
      // About 3 mm tall figures on a 6-inch phone held sideways.
      EXPECT_GE(value->fontSize * scale, static_cast<float>(s.height) * 0.06f);
      for (const std::string& name : n == 1 ? kLayout1 : kLayout2) {
        EXPECT_FALSE(r.overlaps(f.rectOf(*f.control(n, name)))) << name;
      }
    }
    // Back to zero after the last screen, so the readout is also seen to fall and not only to
    // rise.
    car->Speed = 0;
    f.frames();
    EXPECT_EQ(value->text(), "0");
    EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
  }
}

// Which effect a control must have, kept apart from its name because SteerRight and SteeringWheel
// share one effect.
enum class Check {
  Accelerator,
  Reverse,
  Handbrake,
  SteersLeft,
  SteersRight,
  Gear,
  Camera,
  Horn,
  LeftIndicator,
  RightIndicator
};

// Presses each control at its centre with pointer 0, checks the effect on the hub, the bus, the
// camera probe or the sound, then lets go and checks that all is at rest. The controls share a
// scene, so anything left on would spoil the next case.
TEST(ControlsTemplates, EveryControlDrivesTheHubThroughPointers) {
  struct Case {
    const char* control;
    Check check;
  };
  const std::vector<Case> layout1 = {{"Accelerator", Check::Accelerator},
                                     {"Brake", Check::Reverse},
                                     {"Handbrake", Check::Handbrake},
                                     {"SteerLeft", Check::SteersLeft},
                                     {"SteerRight", Check::SteersRight},
                                     {"Gear", Check::Gear},
                                     {"Camera", Check::Camera},
                                     {"Horn", Check::Horn},
                                     {"LeftIndicator", Check::LeftIndicator},
                                     {"RightIndicator", Check::RightIndicator}};
  const std::vector<Case> layout2 = {{"Accelerator", Check::Accelerator},
                                     {"Brake", Check::Reverse},
                                     {"Handbrake", Check::Handbrake},
                                     {"SteeringWheel", Check::SteersRight},
                                     {"Gear", Check::Gear},
                                     {"Camera", Check::Camera},
                                     {"Horn", Check::Horn},
                                     {"LeftIndicator", Check::LeftIndicator},
                                     {"RightIndicator", Check::RightIndicator}};
  for (int n : {1, 2}) {
    // One scene per layout: each control is let go and checked back at rest before the next.
    ControlsFixture f;
    // The hub is told which layout is in use before that layout is shown.
    f.hub->SwitchControls(n);
    f.show(n);
    CarControl* car = f.hub->car();
    ASSERT_NE(car, nullptr);
    auto* sfxSource = f.engine.find("Sfx")->getComponent<bl::AudioSource>();
    auto* rig = f.engine.find("CameraRig")->getComponent<MessageProbe>();
    bl::Object& leftLamp = car->object().transform().find("LeftLamp")->object();
    bl::Object& rightLamp = car->object().transform().find("RightLamp")->object();
    for (const Case& c : n == 1 ? layout1 : layout2) {
      SCOPED_TRACE(std::string("layout ") + std::to_string(n) + " " + c.control);
      bl::Object* o = f.control(n, c.control);
      ASSERT_NE(o, nullptr);
      // Taken before the press, since a pedal or lever tilts once it is held. The same point
      // serves for the release.
      const bl::Vec2 at = f.rectOf(*o).center();
      // Tapped controls are released before their effect is checked; the pedals, the handbrake and
      // the steering stay held during the check.
      const bool isIndicator = c.check == Check::LeftIndicator || c.check == Check::RightIndicator;
      const bool isTap =
          c.check == Check::Gear || c.check == Check::Camera || c.check == Check::Horn || isIndicator;
      // The probe's count carries over from earlier cases, so the camera check compares with this
      // value and not with a fixed number.
      const int switchesBefore = rig->count("ChangeCamera");
      f.input().pointerDown(0, at.x, at.y);
      f.frames();
      int oneShots = 0;
      if (isTap) {
        f.input().pointerUp(0, at.x, at.y);
        f.frames();
        // Read straight after the tap, before the sound can end during the 30-frame wait. The
        // checks expect exactly 1, so sounds of earlier controls must have finished by now, which
        // the waits between cases allow for.
        oneShots = sfxSource->oneShotCount();
      } else if (c.check == Check::SteersRight && std::string(c.control) == "SteeringWheel") {
        // From the top of the rim round to the right of the pivot.
        const bl::Vec2 pivot = o->getComponent<SteeringWheel>()->pivot();
        // Nine steps of 10 degrees, each with a frame of its own, so the wheel follows a turning
        // finger and not one jump. At radius 180 the pointer goes from about (31, 177) from the
        // pivot at 10 degrees to (180, 0) at 90, which is clockwise.
        for (int deg = 10; deg <= 90; deg += 10) {
          const float r = static_cast<float>(deg) * bl::kDeg2Rad;
          f.input().pointerDrag(0, pivot.x + 180 * std::sin(r), pivot.y + 180 * std::cos(r));
          f.frames();
        }
      }
      // Time for movements spread over several frames, as the tilt must have reached its full 35
      // degrees and the steering its value.
      f.frames(30);
      switch (c.check) {
        case Check::Accelerator:
          EXPECT_TRUE(f.hub->IsAcceleratorPressed());
          EXPECT_EQ(car->motorInput, 1);
          EXPECT_NEAR(o->transform().localEulerAngles().x, 35, 1e-3f) << "the pedal tilts";
          break;
        case Check::Reverse:
          EXPECT_TRUE(f.hub->IsReversePressed());
          EXPECT_EQ(car->motorInput, -1);
          break;
        case Check::Handbrake:
          EXPECT_TRUE(car->isHandBrakePressed);
          EXPECT_NEAR(o->transform().localEulerAngles().x, 35, 1e-3f) << "the lever tilts";
          break;
        case Check::SteersLeft:
          EXPECT_EQ(car->steerValue, -1);
          break;
        case Check::SteersRight:
          // A lower bound only, because the button and the wheel share this check and need not
          // steer by the same amount.
          EXPECT_GT(car->steerValue, 0.2f);
          break;
        case Check::Gear:
          EXPECT_TRUE(f.hub->reverseGear());
          EXPECT_TRUE(car->isReverseGear);
          EXPECT_EQ(o->getComponent<bl::Image>()->sprite, f.hub->gearRImage);
          EXPECT_EQ(oneShots, 1) << "the gear sound";
          break;
        case Check::Camera:
          EXPECT_EQ(rig->count("ChangeCamera"), switchesBefore + 1);
          EXPECT_EQ(oneShots, 1) << "the button click";
          break;
        case Check::Horn:
          EXPECT_EQ(oneShots, 1) << "the horn";
          break;
        case Check::LeftIndicator:
        case Check::RightIndicator: {
          // One body serves both sides: the lamp of the tapped side must be on and the other off,
          // without any sound.
          const bool left = c.check == Check::LeftIndicator;
          EXPECT_EQ(leftLamp.activeSelf(), left);
          EXPECT_EQ(rightLamp.activeSelf(), !left);
          EXPECT_EQ(oneShots, 0);
          break;
        }
      }
      // Ends the hold at the place where it began, even for the wheel, whose pointer has since
      // moved to the side.
      if (!isTap) f.input().pointerUp(0, at.x, at.y);
      // The gear and the indicators are switches that stay on after a tap, so a second tap is
      // needed to undo them.
      if (c.check == Check::Gear || isIndicator) {
        f.input().pointerDown(0, at.x, at.y);
        f.frames();
        f.input().pointerUp(0, at.x, at.y);
        f.frames();
        // A second tap switches back.
        EXPECT_FALSE(f.hub->reverseGear());
        if (c.check == Check::Gear) {
          EXPECT_EQ(o->getComponent<bl::Image>()->sprite, f.hub->gearDImage);
        }
        // Checked after the gear's second tap too: both lamps are off there as well, since no
        // indicator has been tapped yet.
        EXPECT_FALSE(leftLamp.activeSelf());
        EXPECT_FALSE(rightLamp.activeSelf());
      }
      // Steering and tilt need time to return. After it the inputs must be exactly zero, while the
      // rotation is allowed a small rounding error.
      f.frames(60);
      EXPECT_EQ(car->motorInput, 0);
      EXPECT_EQ(car->steerValue, 0);
      EXPECT_FALSE(car->isHandBrakePressed);
      EXPECT_NEAR(bl::angle(o->transform().localRotation(), bl::Quat::identity()), 0, 1e-2f)
          << "back at rest";
    }
    EXPECT_TRUE(f.errors().empty()) << f.errors()[0];
  }
}

}  // namespace
}  // namespace busline::test
