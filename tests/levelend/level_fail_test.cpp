/*
 * Checks the screen shown when a level is lost: what it displays on opening, the timed run of
 * buttons, picture and title, and where its three ways out lead. LevelFailScene builds the dialog
 * inactive with its script already wired; open() activates it and runs a frame, and the tests then
 * step game time and inspect the objects. Level number, reason, flags and target scene travel
 * through the static Constants, so a test sets them before the step that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_lookup.h"
#include "level/level_fixture.h"
#include "levelend/level_fail_script.h"
#include "platform/ads/ad_services.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/constants.h"

namespace busline {
namespace {

// The failed screen built as the level scene holds it, in a scene of its own
// ("Street") so that leaving it can be seen; the loading screen is there too.
struct LevelFailScene {
  test::LevelFixture f;
  bl::Object* dialog = nullptr;
  bl::Object* hud = nullptr;
  bl::Object* failed = nullptr;
  bl::Object* picture = nullptr;
  bl::AudioSource* failSound = nullptr;
  std::vector<bl::AudioSource*> swooshes;
  LevelFailScript* script = nullptr;

  // The dialog stays inactive until open(), so the script's fields are all filled in before it
  // first runs. Both parameters shape the timing: more buttons or a longer delay push the picture
  // and the title back.
  explicit LevelFailScene(int buttons = 3, float menuDelay = 0.5f) {
    bl::Engine& e = f.engine;
    e.scenes().addScene("Street", [](bl::Engine&, bl::LoadContext&) {});
    e.scenes().addScene("LoadingScene", [](bl::Engine&, bl::LoadContext&) {});
    EXPECT_TRUE(e.scenes().loadSceneNow("Street"));
    ensureAdsManager(e);
    bl::Object* sfx = e.createObject("Sfx");
    sfx->addComponent<bl::AudioSource>()->playOnAwake = false;
    sfx->addComponent<Sfx>()->buttonSound = e.assets().get<bl::AudioClip>("click");
    hud = e.createObject("HUD");
    dialog = e.createObject("LevelFailed", nullptr, false);
    failSound = dialog->addComponent<bl::AudioSource>();
    failSound->playOnAwake = false;
    failSound->clip = e.assets().get<bl::AudioClip>("fail");
    bl::Object* box = e.createObject("Dialog", &dialog->transform());
    bl::Object* menu = e.createObject("Menu", &box->transform());
    for (int i = 0; i < buttons; ++i) {
      bl::Object* b = e.createObject("Button" + std::to_string(i), &menu->transform());
      // Far off to the left; the slide is expected to end at x = -235.
      b->transform().setLocalPosition({-1400, 100.0f * i, 0});
      auto* s = b->addComponent<bl::AudioSource>();
      s->playOnAwake = false;
      s->clip = e.assets().get<bl::AudioClip>("swoosh");
      swooshes.push_back(s);
    }
    failed = e.createObject("Failed", &box->transform(), false);
    failed->transform().setLocalScale({0, 0, 1});
    picture = e.createObject("Picture", &box->transform(), false);
    script = dialog->addComponent<LevelFailScript>();
    script->levelText = e.createObject("LevelText", &box->transform())->addComponent<bl::Text>();
    script->levelFailedText = e.createObject("Reason", &box->transform())->addComponent<bl::Text>();
    script->screenShot = picture->addComponent<bl::Image>();
    script->failed = failed;
    script->gamePlayUI = hud;
    script->menuDelay = menuDelay;
  }

  void open() {
    dialog->setActive(true);
    f.engine.runFrame(test::kLevelFrame);
  }

  // Flushes first so that events still queued are in the list. The list covers everything logged
  // so far, so a caller after new events must compare with an earlier size.
  std::vector<std::string> events() {
    auto& analytics = bl::ads::AdServices::find(f.engine)->analytics();
    analytics.flush();
    return analytics.loggedEvents();
  }
};

TEST(LevelFail, OpeningShowsTheLevelAndTheReasonHidesTheHudAndLogsTheFailure) {
  LevelFailScene s;
  Constants::levelNum = 3;
  Constants::levelFailedText = "You ran out of fuel";
  // The counter is static, so the test compares with its value before opening instead of a fixed
  // number.
  const int adCount = Constants::gamePlayAdCount;
  s.open();
  EXPECT_EQ(s.script->levelText->text(), "Level 3");
  EXPECT_EQ(s.script->levelFailedText->text(), "You ran out of fuel");
  EXPECT_FALSE(s.hud->activeSelf());
  EXPECT_EQ(Constants::gamePlayAdCount, adCount + 1);
  const auto events = s.events();
  EXPECT_NE(std::find(events.begin(), events.end(), "Level_3_Failed"), events.end());
}

TEST(LevelFail, ButtonsSlideInWithTheirSwooshThenThePictureThenTheTitleAndItsSound) {
  struct Case {
    int buttons;
    float delay;
    double pictureAt;  // s after opening
  };
  // The picture is due at (buttons - 1) * 0.2 + 2 * delay - 0.25: 1.35 s for four buttons at 0.5,
  // and 0.85 s for three at 0.35. With no buttons the first term drops out, leaving 0.75 s.
  for (const Case c : {Case{4, 0.5f, 0.6 + 2 * 0.5 - 0.25}, Case{0, 0.5f, 2 * 0.5 - 0.25},
                       Case{3, 0.35f, 0.4 + 0.7 - 0.25}}) {
    SCOPED_TRACE(std::to_string(c.buttons) + " buttons");
    LevelFailScene s(c.buttons, c.delay);
    s.f.progress().setSfx(1);  // sound off: no click and no fail sound, but the swooshes
    s.open();
    double now = 0;
    if (c.buttons > 0) {
      // Buttons start 0.2 s apart, the first after the delay: with four at 0.5 the last starts at
      // 1.1 s, and is checked at 1.05 and 1.15 s.
      const double lastStart = c.delay + (c.buttons - 1) * 0.2;  // the last button's slide and swoosh
      s.f.run(lastStart - 0.05);
      EXPECT_FALSE(s.swooshes.back()->isPlaying());
      s.f.run(0.1);
      EXPECT_TRUE(s.swooshes.back()->isPlaying()) << "swooshes play whatever the sound setting";
      now = lastStart + 0.05;
    }
    // Runs to 0.05 s before the picture is due, less the time already spent on the button check;
    // the next run of 0.1 s then straddles the moment.
    s.f.run(c.pictureAt - 0.05 - now);
    EXPECT_FALSE(s.picture->activeSelf());
    s.f.run(0.1);
    EXPECT_TRUE(s.picture->activeSelf());
    EXPECT_FALSE(s.failed->activeSelf());
    s.f.run(0.5);
    EXPECT_TRUE(s.failed->activeSelf()) << "0.5 s after the picture";
    // Now about 0.95 s after the picture, when the title's growth from zero scale and its move
    // must both have ended.
    s.f.run(0.4);
    EXPECT_NEAR(s.failed->transform().localScale().x, 1, 1e-4f);
    EXPECT_NEAR(s.failed->transform().localPosition().x, 155, 1e-3f);
    EXPECT_FALSE(s.failSound->isPlaying()) << "sound is off";
    s.f.run(1);
    for (int i = 0; i < c.buttons; ++i)
      EXPECT_NEAR(s.swooshes[i]->object().transform().localPosition().x, -235, 1e-3f);
  }
}

TEST(LevelFail, TheFailSoundPlaysWhenSoundIsOn) {
  LevelFailScene s(2, 0.5f);
  s.open();
  // Two buttons at 0.5 put the picture at 0.95 s and the title at 1.45 s, so at 1.9 s the sound
  // should have begun.
  s.f.run(1.2 + 0.5 + 0.2);
  EXPECT_TRUE(s.failSound->isPlaying());
}

TEST(LevelFail, EveryWayOutClearsTheFlagsGoesThroughLoadingAndOnlyRetryIsLogged) {
  struct Case {
    const char* method;
    const char* scene;
    const char* event;  // "" for none
  };
  for (const Case c : {Case{"RestartClicked", "Street", "12_Retry"}, Case{"MainMenuClicked", "MainMenu", ""},
                       Case{"LevelsClicked", "LevelSelection", ""}}) {
    SCOPED_TRACE(c.method);
    LevelFailScene s;
    Constants::levelNum = 12;
    s.open();
    // Set after opening, so that a flag found cleared below was cleared by the way out and not by
    // the opening.
    Constants::isLevelFail = Constants::isGameOver = Constants::ignoreCollision = Constants::isNeutral = true;
    Constants::isLevelComplete = true;
    // Opening has logged the failure already; counting here leaves just what the way out adds.
    const size_t before = s.events().size();
    s.dialog->sendMessage(c.method);
    EXPECT_FALSE(Constants::isLevelFail || Constants::isGameOver || Constants::ignoreCollision ||
                 Constants::isNeutral || Constants::isLevelComplete);
    EXPECT_EQ(Constants::SceneToLoad, c.scene);
    const auto events = s.events();
    const std::vector<std::string> logged(events.begin() + static_cast<long>(before), events.end());
    // Compares the whole list, so an additional event fails the test as well as a missing one.
    EXPECT_EQ(logged, *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    // The scene change is looked at one frame later; the final destination waits in SceneToLoad
    // while the loading scene is active.
    s.f.engine.runFrame(test::kLevelFrame);
    EXPECT_EQ(s.f.engine.scenes().activeSceneName(), "LoadingScene");
    EXPECT_EQ(Constants::levelNum, 12) << "a retry replays the same level";
  }
}

}  // namespace
}  // namespace busline
