/*
 * Plays the buttons of the pause screen and the HUD settings panel by calling their click methods,
 * then runs frames until the animations are done. A pause takes hold of the bus, its sounds, the
 * HUD and the time scale, and a resume has to put them back as they were found. run() feeds frames
 * of real time, so the waits stay the same length while game time is nearly stopped. Several cases
 * click again in mid-animation, where leftovers from the first click could spoil the end state.
 */
#include <gtest/gtest.h>

#include "level/hud_settings.h"
#include "level/level_fixture.h"
#include "level/pause_script.h"
#include "platform/core/time.h"

namespace busline {
namespace {

using test::LevelFixture;

struct PauseScene {
  PauseScript* pause = nullptr;
  bl::Object* dialog = nullptr;
  bl::Object* hud = nullptr;
  bl::Object* bus = nullptr;
};

// The screen is left switched off, as PauseClicked itself switches it on. The dialog starts 650
// below its resting place, so the slide has a distance to cover.
PauseScene makePause(LevelFixture& f) {
  PauseScene s;
  s.bus = f.makeBus();
  s.hud = f.engine.createObject("HUD");
  bl::Object* o = f.engine.createObject("Pause", nullptr, false);
  s.dialog = f.engine.createObject("Dialog", &o->transform());
  s.dialog->transform().setLocalPosition({0, -650, 0});
  s.pause = o->addComponent<PauseScript>();
  s.pause->dialog = s.dialog;
  s.pause->gamePlayUI = s.hud;
  return s;
}

float timeScale(LevelFixture& f) {
  return f.engine.time().timeScale();
}

TEST(PauseTest, PauseFreezesTimeAfterTheSlideAndResumeGivesEverythingBack) {
  LevelFixture f;
  PauseScene s = makePause(f);
  auto* body = s.bus->getComponent<bl::RigidBody>();
  // makeBus hands out a kinematic body, which has to be released first for the velocity to carry
  // it.
  body->setKinematic(false);
  body->setVelocity({0, 0, 8});
  f.run(test::kLevelFrame);
  s.pause->PauseClicked();
  // Checked before another frame runs: the bus is held and the HUD hidden within the click, while
  // time slows only after the slide.
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(s.hud->activeSelf());
  EXPECT_FALSE(s.bus->transform().find("Sounds")->object().activeSelf());
  f.run(0.9);
  EXPECT_FLOAT_EQ(timeScale(f), 0.00005f);
  EXPECT_NEAR(s.dialog->transform().localPosition().y, 0, 1e-3f);
  s.pause->ResumeClicked();
  EXPECT_FLOAT_EQ(timeScale(f), 1);
  f.run(0.9);
  EXPECT_FALSE(s.pause->object().activeSelf());
  EXPECT_TRUE(s.hud->activeSelf());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_NEAR(body->velocity().z, 8, 0.5f) << "the bus keeps the speed it had";
  EXPECT_TRUE(s.bus->transform().find("Sounds")->object().activeSelf());
}

// makeBus leaves the body kinematic and the sounds are switched off before the pause, so a resume
// that simply released everything would set a held bus going.
TEST(PauseTest, ABusHeldByASequenceStaysHeldAndSilentAfterResume) {
  LevelFixture f;
  PauseScene s = makePause(f);
  s.bus->transform().find("Sounds")->object().setActive(false);  // a pick-up holds the bus, sounds off
  s.pause->PauseClicked();
  f.run(0.9);
  s.pause->ResumeClicked();
  f.run(0.9);
  EXPECT_TRUE(s.bus->getComponent<bl::RigidBody>()->isKinematic());
  EXPECT_FALSE(s.bus->transform().find("Sounds")->object().activeSelf());
}

TEST(PauseTest, ResumeDuringTheSlideInAndPauseDuringTheSlideOut) {
  struct Case {
    const char* name;
    double beforeSecond;  // s between the first click and the second
    bool pauseAgain;      // the second click is a pause during the slide-out
    bool endsPaused;
  };
  for (const Case c :
       {Case{"resume during slide-in", 0.3, false, false}, Case{"pause during slide-out", 0.3, true, true}}) {
    LevelFixture f;
    PauseScene s = makePause(f);
    s.pause->PauseClicked();
    if (c.pauseAgain) {
      f.run(0.9);
      s.pause->ResumeClicked();
      f.run(c.beforeSecond);
      s.pause->PauseClicked();
    } else {
      f.run(c.beforeSecond);
      s.pause->ResumeClicked();
    }
    // Long enough for both animations and whatever the first click had scheduled; a late callback
    // from it would show up as the wrong end state.
    f.run(1.5);
    EXPECT_EQ(s.pause->object().activeSelf(), c.endsPaused) << c.name;
    EXPECT_FLOAT_EQ(timeScale(f), c.endsPaused ? 0.00005f : 1.0f) << c.name;
    EXPECT_EQ(s.hud->activeSelf(), !c.endsPaused) << c.name;
  }
}

TEST(PauseTest, LayoutChoiceAndSoundToggle) {
  LevelFixture f;
  PauseScene s = makePause(f);
  bl::Object* layouts[2] = {f.engine.createObject("L1"), f.engine.createObject("L2", nullptr, false)};
  s.pause->controls = {layouts[0], layouts[1]};
  s.pause->PauseClicked();
  s.pause->ControlsClicked(2);
  EXPECT_FALSE(layouts[0]->activeSelf());
  EXPECT_TRUE(layouts[1]->activeSelf());
  EXPECT_EQ(f.progress().controls(), 2);
  // Layouts count from 1 and only two are set. The refused choice must leave the second one
  // showing.
  s.pause->ControlsClicked(9);
  EXPECT_TRUE(f.loggedError("no control layout 9"));
  EXPECT_TRUE(layouts[1]->activeSelf());
  s.pause->SfxClicked();
  EXPECT_EQ(f.progress().sfx(), 1);
  s.pause->SfxClicked();
  EXPECT_EQ(f.progress().sfx(), 0);
}

struct SettingsScene {
  HUDSettings* settings = nullptr;
  bl::Object* steering = nullptr;
  bl::Object* buttons = nullptr;
  bl::Object* sounds = nullptr;
};

SettingsScene makeSettings(LevelFixture& f) {
  SettingsScene s;
  bl::Object* o = f.engine.createObject("Settings", nullptr, false);
  s.settings = o->addComponent<HUDSettings>();
  auto addChoice = [&](const char* name) {
    bl::Object* c = f.engine.createObject(name, &o->transform(), false);
    c->addComponent<bl::RectTransform>();
    // A resting scale other than 1 shows up code that grows the button to 1 instead of to the size
    // it was given.
    c->transform().setLocalScale({1.5f, 1.5f, 1});
    return c;
  };
  s.steering = addChoice("Steering");
  s.buttons = addChoice("Buttons");
  s.sounds = f.engine.createObject("Sounds", &o->transform(), false);
  s.settings->steeringControls = s.steering->addComponent<bl::Image>();
  s.settings->buttonControls = s.buttons->addComponent<bl::Image>();
  s.settings->soundBtnsContainer = s.sounds;
  o->setActive(true);
  return s;
}

TEST(HudSettingsTest, ASecondClickWithinTheAnimationIsIgnored) {
  LevelFixture f;
  SettingsScene s = makeSettings(f);
  s.settings->SettingsClicked();
  f.run(0.2);
  // Falls within the animation, so the panel must stay open; the click a second later is taken and
  // closes it.
  s.settings->SettingsClicked();
  EXPECT_TRUE(s.settings->panelIsOpen());
  f.run(1);
  EXPECT_TRUE(s.steering->activeSelf());
  s.settings->SettingsClicked();
  EXPECT_FALSE(s.settings->panelIsOpen());
}

TEST(HudSettingsTest, ClosingDuringTheGrowthDoesNotShrinkTheButtonsForGood) {
  LevelFixture f;
  SettingsScene s = makeSettings(f);
  s.settings->SettingsClicked();  // open: the buttons grow from 0 after their delays
  // Late enough for the next click to be accepted, early enough for the buttons to be part grown.
  // Taking that size as the resting one would leave them smaller at the next opening, hence the
  // check against 1.5.
  f.run(0.45);
  s.settings->SettingsClicked();  // close while the buttons are still small
  f.run(0.5);
  EXPECT_FALSE(s.buttons->activeSelf());
  s.settings->SettingsClicked();  // open again
  f.run(2);
  for (bl::Object* o : {s.steering, s.buttons}) {
    EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 1e-3f) << o->name();
  }
}

TEST(HudSettingsTest, TheChosenLayoutIsMarkedGreen) {
  for (int stored : {0, 1, 2}) {
    LevelFixture f;
    if (stored) f.progress().setControls(stored);
    SettingsScene s = makeSettings(f);
    // A missing value counts as layout 1, the buttons; only 2 selects the steering.
    const bool first = stored != 2;
    EXPECT_EQ(s.settings->buttonControls->color == bl::Color::green(), first) << stored;
    EXPECT_EQ(s.settings->steeringControls->color == bl::Color::green(), !first) << stored;
  }
}

}  // namespace
}  // namespace busline
