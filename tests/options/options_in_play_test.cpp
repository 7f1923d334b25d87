// The player's options as the driver input follows them: the steering's
// sensitivity and dead zone on the on-screen controls, the calibrated tilt, a
// game pad taking over, and the pause when the window loses its focus.
#include <gtest/gtest.h>

#include <string>

#include "options/player_options.h"
#include "vehicle/input/input_fixture.h"

namespace busline {
namespace {

using test::InputFixture;

// A dead zone is cut off and the rest stretched back to full travel: 0.5 with 20 percent gives
// (0.5 - 0.2) / 0.8 = 0.375. Turned left, -0.5 becomes -0.4, which a dead zone of 40 percent
// swallows. Tilt is measured from its centre and then scaled, (0.5 - 0.3) * 2 = 0.4, and the touch
// dead zone of 40 in that case must not affect it.
TEST(OptionsInPlay, SteeringOptionsShapeTheOnScreenControlsAndTheTiltOnly) {
  enum class Source { Wheel, Tilt };
  struct Case {
    const char* what;
    int layout;
    int sensitivity, deadZone, tiltSensitivity, tiltCentre;  // as saved: percent, thousandths of g
    Source source;
    float value;
    float steer;
  };
  // The wheel layout takes a tenth off a turn before the options shape it (0.6 -> 0.5).
  const Case cases[] = {
      {"wheel, defaults", 2, 100, 0, 100, 0, Source::Wheel, 0.6f, 0.5f},
      {"wheel, dead zone", 2, 100, 20, 100, 0, Source::Wheel, 0.6f, 0.375f},
      {"wheel, sensitive", 2, 150, 0, 100, 0, Source::Wheel, 0.6f, 0.75f},
      {"wheel, inside the dead zone", 2, 100, 40, 100, 0, Source::Wheel, -0.5f, 0},
      {"tilt from its centre", 3, 100, 40, 200, 300, Source::Tilt, 0.5f, 0.4f},
      {"tilt held at its centre", 3, 100, 0, 100, -200, Source::Tilt, -0.2f, 0},
      {"the plain layout is given as it is", 4, 200, 40, 100, 0, Source::Wheel, 0.3f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    // The layout and the options are saved before the hub is made, so it finds them in place from
    // its first frame.
    f.progress().setControls(c.layout);
    PlayerOptions options(f.engine);
    options.set(Option::SteerSensitivity, c.sensitivity);
    options.set(Option::SteerDeadZone, c.deadZone);
    options.set(Option::TiltSensitivity, c.tiltSensitivity);
    options.set(Option::TiltCentre, c.tiltCentre);
    f.makeBuses(1);
    InputManager* hub = f.makeHub();
    if (c.source == Source::Tilt) f.input().setAcceleration({c.value, 0, -1});
    // The wheel's value is handed in again before each frame, as a finger holding it would, while
    // the acceleration is set just once.
    for (int i = 0; i < 3; ++i) {
      if (c.source == Source::Wheel) hub->SetSteerValue(c.value);
      f.frames();
    }
    EXPECT_NEAR(f.cars[0]->steerValue, c.steer, 1e-5f);
  }
}

TEST(OptionsInPlay, AGamePadTakesOverFromTheOnScreenControlsWhenThePlayerAllowsIt) {
  struct Case {
    const char* what;
    int allowed;
    bool connected;
    bool padDriving;
  };
  const Case cases[] = {
      {"connected", 1, true, true},
      {"connected, but the player keeps touch", 0, true, false},
      {"none connected", 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    PlayerOptions(f.engine).set(Option::GamePad, c.allowed);
    f.makeBuses(1);
    InputManager* hub = f.makeHub();
    // Stands for the on-screen layouts: a child of the hub's object, under the name "Controls".
    bl::Object* layouts = f.engine.createObject("Controls", &hub->object().transform());
    // Pressed before the pad is connected, so that a button is being held at the moment the pad
    // takes over.
    hub->SteerRightDown();
    hub->SimulateGamePad(c.connected);
    f.frames(2);
    EXPECT_EQ(hub->padDriving(), c.padDriving);
    EXPECT_EQ(layouts->activeSelf(), !c.padDriving) << "the on-screen controls make way for the pad";
    if (c.padDriving) {
      EXPECT_EQ(f.cars[0]->steerValue, 0) << "a steering button held on screen is let go";
    }

    // Unplugged: touch is back.
    hub->SimulateGamePad(false);
    f.frames();
    // Holds in all three cases: the controls either come back or were never hidden.
    EXPECT_TRUE(layouts->activeSelf());
  }
}

TEST(OptionsInPlay, LosingTheWindowsFocusOpensThePauseOnlyDuringPlay) {
  struct Case {
    const char* what;
    bool failed, complete, pausedBefore;
    bool pausedAfter;
    int pauseClicks;
  };
  const Case cases[] = {
      {"during play", false, false, false, true, 1},
      {"already paused", false, false, true, true, 0},
      {"after failure", true, false, false, false, 0},
      {"after completion", false, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputFixture f;
    f.makeBuses(1);
    // The dialog's own active state is what counts as paused, so the already paused case starts
    // with it active.
    test::MessageProbe* pause = f.probe("Pause", c.pausedBefore);
    InputManager* hub = f.makeHub();
    hub->pauseDialog = &pause->object();
    // The hub runs a frame of ordinary play before the end-of-level flags are set.
    f.frames();
    Constants::isLevelFail = c.failed;
    Constants::isLevelComplete = c.complete;
    hub->SimulateFocusLoss();
    // Three frames follow a single loss of focus, so a hub that repeated the pause on each frame
    // would be caught by the count.
    f.frames(3);
    EXPECT_EQ(pause->object().activeSelf(), c.pausedAfter);
    // A dialog that is already open must not get a second PauseClicked, and after the level's end
    // none may be sent.
    EXPECT_EQ(pause->count("PauseClicked"), c.pauseClicks);
  }
}

}  // namespace
}  // namespace busline
