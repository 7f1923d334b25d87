// The options that act on the whole screen (the frame-rate cap, larger text,
// the gates' palette, a gentler camera shake) and the panel that changes
// them: every press is saved and shows at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "level/level_fixture.h"
#include "options/nav_palette.h"
#include "options/options_effects.h"
#include "options/options_panel.h"
#include "options/player_options.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "vehicle/cameras/camera_shake_script.h"

namespace busline {
namespace {

// One scene and one PlayerOptions serve all the steps, so each row gives the combined result of
// the settings so far: switching one option off must leave the others in force.
TEST(OptionsEffects, EachScreenWideOptionTakesEffectAndGoesBack) {
  test::LevelFixture f;
  bl::Text* text = f.engine.createObject("Label")->addComponent<bl::Text>();
  text->fontSize = 32;
  auto gate = std::make_shared<bl::Material>();
  // The effects find this material by its asset name; the test keeps the shared pointer and reads
  // the colour from the same object.
  f.engine.assets().add<bl::Material>("checkpointGreen", gate);
  auto* effects = f.engine.createObject("PlayerAids")->addComponent<OptionsEffects>();
  f.engine.runFrame(test::kLevelFrame);
  bl::RenderWorld* world = bl::RenderWorld::find(f.engine);
  ASSERT_NE(world, nullptr);
  // Read before any option is saved, this is the rate that must return when the cap is switched
  // off.
  const int uncapped = world->quality().targetFrameRate;

  struct Step {
    Option option;
    int value;
    int frameRate;  // 0: the rate before any cap
    float fontSize;
    bool colourBlindGate;
  };
  // Large text turns size 32 into 40, a factor of 1.25. In the third row Apply() runs again with
  // the option still on, and the size must stay 40 and not grow to 50.
  const Step steps[] = {
      {Option::FrameCap30, 1, 30, 32, false},        {Option::LargeText, 1, 30, 40, false},
      {Option::ColourBlindPalette, 1, 30, 40, true}, {Option::LargeText, 0, 30, 32, true},
      {Option::FrameCap30, 0, 0, 32, true},          {Option::ColourBlindPalette, 0, 0, 32, false},
  };
  PlayerOptions options(f.engine);
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(optionInfo(s.option).key) + " = " + std::to_string(s.value));
    options.set(s.option, s.value);
    // No frame runs between saving and checking, so Apply() alone has to bring about the whole
    // change.
    effects->Apply();
    EXPECT_EQ(world->quality().targetFrameRate, s.frameRate ? s.frameRate : uncapped);
    EXPECT_FLOAT_EQ(text->fontSize, s.fontSize) << "applied twice, a text grows only once";
    const bl::Color expected = navPalette(s.colourBlindGate).currentGate;
    EXPECT_EQ(gate->color.b, expected.b);
    EXPECT_EQ(gate->color.g, expected.g);
  }
}

TEST(OptionsEffects, ColourBlindSafeColoursStayApartWithoutRedAndGreen) {
  // Seen without red-green contrast, what is left to tell them apart is brightness and blue.
  const NavPalette& p = navPalette(true);
  // Blue less the mean of red and green: a grey gives 0, pure blue 1 and pure yellow -1.
  auto blueness = [](bl::Color c) { return c.b - (c.r + c.g) / 2; };
  EXPECT_GT(blueness(p.currentGate) - blueness(p.arrowToBay), 0.5f);
  EXPECT_GT(std::abs(blueness(p.currentGate) - blueness(p.nextGate)), 0.3f);
}

TEST(OptionsPanel, ItsButtonsSaveEachOptionAndShowTheNewValue) {
  test::LevelFixture f;
  bl::Object* canvas = f.engine.createObject("Canvas");
  canvas->addComponent<bl::Canvas>();
  // Created inactive, so the component is added while the panel is hidden. Show() and one frame
  // then come before the buttons are looked up by path.
  bl::Object* panelObject = f.engine.createObject("Options", &canvas->transform(), false);
  panelObject->addComponent<bl::RectTransform>();
  auto* panel = panelObject->addComponent<OptionsPanel>();
  panel->Show();
  f.engine.runFrame(test::kLevelFrame);

  struct Press {
    const char* button;  // path under the panel
    Option option;
    int saved;
    const char* shown;
  };
  // The presses build on one another. Ghost is on by default, so the first flip saves 0 and the
  // second 1. Sensitivity goes up from 100 in a step of 10. The dead zone already stands at its
  // lower end, so Lower leaves it at 0 and Raise gives 5.
  const Press presses[] = {
      {"Rows/Ghost/Flip", Option::Ghost, 0, "Off"},
      {"Rows/Ghost/Flip", Option::Ghost, 1, "On"},
      {"Rows/Steer Sensitivity/Raise", Option::SteerSensitivity, 110, "110%"},
      {"Rows/Steer Dead Zone/Lower", Option::SteerDeadZone, 0, "0%"},
      {"Rows/Steer Dead Zone/Raise", Option::SteerDeadZone, 5, "5%"},
      {"Rows/Frame Cap 30/Flip", Option::FrameCap30, 1, "On"},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.button);
    bl::Transform* button = panelObject->transform().find(p.button);
    ASSERT_NE(button, nullptr);
    button->object().getComponent<bl::Button>()->click();
    // A new PlayerOptions reads the saved value, which shows that the press reached the store and
    // not just the panel.
    EXPECT_EQ(PlayerOptions(f.engine).get(p.option), p.saved);
    // Cuts the path at its last slash: "Rows/Ghost/Flip" becomes "Rows/Ghost", and the row's
    // "Value" text sits beside the button.
    const std::string row = std::string(p.button).substr(0, std::string(p.button).rfind('/'));
    EXPECT_EQ(panelObject->transform().find(row + "/Value")->object().getComponent<bl::Text>()->text(),
              p.shown);
  }

  // The phone held tilted to the right becomes straight ahead.
  f.engine.system<bl::Input>()->setAcceleration({0.35f, 0, -0.94f});
  f.engine.runFrame(test::kLevelFrame);
  panelObject->transform().find("Calibrate Tilt")->object().getComponent<bl::Button>()->click();
  // The centre is saved in thousandths of g, so a sideways reading of 0.35 becomes 350.
  EXPECT_EQ(PlayerOptions(f.engine).get(Option::TiltCentre), 350);

  // An unknown option name must end in a logged error and leave the panel working: Close is
  // pressed after it.
  panel->Flip("No Such Option");
  EXPECT_TRUE(f.loggedError("'No Such Option'"));

  panelObject->transform().find("Close")->object().getComponent<bl::Button>()->click();
  EXPECT_FALSE(panelObject->activeSelf());
}

TEST(OptionsEffects, AReducedShakeMovesTheCameraAQuarterAsFar) {
  for (int reduced : {0, 1}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    test::LevelFixture f;
    // Saved before the camera is activated, so the option is already in place when the shake
    // script starts.
    PlayerOptions(f.engine).set(Option::ReducedShake, reduced);
    bl::Object* camera = f.engine.createObject("Camera", nullptr, false);
    auto* shake = camera->addComponent<CameraShakeScript>();
    shake->shakeDuration = 1;
    shake->shakeAmount = 1;
    camera->setActive(true);
    shake->ShakeCamera();
    float farthest = 0;
    for (int i = 0; i < 30; ++i) {
      f.engine.runFrame(test::kLevelFrame);
      farthest = std::max(farthest, bl::length(camera->transform().localPosition()));
    }
    // The farthest offset is bounded from both sides. With the option on, a shake at full strength
    // would break the upper bound, and one switched off altogether would break the lower.
    const float reach = reduced ? kReducedShakeScale : 1.0f;
    EXPECT_LE(farthest, reach + 1e-4f);
    EXPECT_GT(farthest, reach * 0.5f) << "it still shakes";
  }
}

}  // namespace
}  // namespace busline
