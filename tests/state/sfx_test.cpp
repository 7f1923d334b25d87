/*
 * Drives the sound player of a screen directly from code, on an engine whose audio output is
 * silent. Switch values go into the store before the player wakes; the tests then call its methods
 * and watch the screen's own source for effects and the source on the "Music" object for
 * background music. A looping effect gets a separate source, which is handed back to the caller.
 * Table cases destroy their screen at the end, but the music object lives on into the next case.
 * Time passes only through the frames a test runs.
 */
#include "state/sfx.h"

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/tween/tween_module.h"
#include "state/saved_progress.h"
#include "state_test_support.h"

namespace busline {
namespace {


bl::AudioSettings silent() {
  bl::AudioSettings settings;
  settings.output = bl::AudioSettings::Output::Silent;
  return settings;
}

// A fixture screen: an object with a sound player and its audio source, and the
// real music template.
class SfxTest : public test::StateTest {
 protected:
  SfxTest() {
    bl::registerAudioModule(engine, silent());
    bl::registerTweenModule(engine);
    engine.types().add<Sfx>("Sfx");
    engine.addAssetFolder(BUSLINE_ASSETS_DIR);
    // Must outlast the wait in the delayed test, where the clip starts at 0.5 s and is looked at
    // after about 0.6 s.
    clip = bl::makeClip("blip", 22050, 1, std::vector<int16_t>(22050, 1000));  // 1 s
  }

  // A screen's sound player; "Sfx" and "Mfx" are stored first when given.
  Sfx* makeScreen(bool playBgMusic, std::optional<int> sfx = {}, std::optional<int> mfx = {}) {
    SavedProgress progress(engine);
    if (sfx) progress.setSfx(*sfx);
    if (mfx) progress.setMfx(*mfx);
    // Created switched off so that the switches, playBgMusic and buttonSound are all in place when
    // Sfx wakes at setActive(true). On an active object it would wake with its defaults.
    bl::Object* screen = engine.createObject("Sounds", nullptr, false);
    // Keeps isPlaying() a sign of what Sfx did, not of the source starting by itself.
    screen->addComponent<bl::AudioSource>()->playOnAwake = false;
    Sfx* player = screen->addComponent<Sfx>();
    player->playBgMusic = playBgMusic;
    player->buttonSound = clip;
    screen->setActive(true);
    return player;
  }
  bl::AudioSource& mainSource(Sfx& player) { return *player.object().getComponent<bl::AudioSource>(); }
  // Null when there is no music object or it has no source, so callers check before using it.
  bl::AudioSource* music() {
    bl::Object* m = engine.find("Music");
    return m ? m->getComponent<bl::AudioSource>() : nullptr;
  }
  // Runs whole frames and may end up to one frame past the time asked for, so the tests leave a
  // margin around the moments they check.
  void runSeconds(double seconds) {
    for (double t = 0; t < seconds; t += test::kSoundFrame) engine.runFrame(test::kSoundFrame);
  }

  std::shared_ptr<bl::AudioClip> clip;
};

// Every effect plays only while "Sfx" reads 0; absent reads as 0.
TEST_F(SfxTest, EffectsPlayOnlyWhileTheSwitchIsZero) {
  struct Operation {
    const char* name;
    // Tells whether the call made a sound. Most look at the screen's own source; the looping one
    // has to look at the source it gets back.
    std::function<bool(Sfx&, bl::AudioSource&)> playsSomething;
  };
  const std::vector<Operation> operations = {
      {"PlayButtonSound",
       [](Sfx& s, bl::AudioSource& a) {
         s.PlayButtonSound();
         return a.isPlaying();
       }},
      {"PlayButtonSound(logEvent)",
       [](Sfx& s, bl::AudioSource& a) {
         s.PlayButtonSound("menu_play");
         return a.isPlaying();
       }},
      {"PlaySoundEffect(clip)",
       [this](Sfx& s, bl::AudioSource& a) {
         s.PlaySoundEffect(clip);
         return a.isPlaying();
       }},
      {"PlaySoundEffect(logEvent, clip)",
       [this](Sfx& s, bl::AudioSource& a) {
         s.PlaySoundEffect("horn", clip);
         return a.isPlaying();
       }},
      {"PlaySoundEffect(clip, loop)",
       [this](Sfx& s, bl::AudioSource&) {
         // The type of the second argument picks the overload: true asks for a loop, while a float
         // such as 0.5f is a delay in seconds.
         bl::Ref<bl::AudioSource> added = s.PlaySoundEffect(clip, true);
         EXPECT_TRUE(added) << "a source is returned either way";
         return added && added->isPlaying() && added->loop;
       }},
      {"PlaySoundEffectFade",
       [this](Sfx& s, bl::AudioSource& a) {
         s.PlaySoundEffectFade(clip, 0, 1, 1, true);
         return a.isPlaying();
       }},
  };
  struct Switch {
    const char* name;
    std::optional<int> sfx;
    bool plays;
  };
  // The value 2 shows that anything tested other than 0 counts as off, not just the 1 that the
  // buttons write.
  const Switch switches[] = {{"absent", {}, true}, {"0", 0, true}, {"1", 1, false}, {"2", 2, false}};
  for (const Switch& sw : switches) {
    for (const Operation& op : operations) {
      SCOPED_TRACE(std::string("Sfx ") + sw.name + ", " + op.name);
      store().deleteAll();
      Sfx* player = makeScreen(false, sw.sfx);
      EXPECT_EQ(op.playsSomething(*player, mainSource(*player)), sw.plays);
      EXPECT_EQ(player->IsSoundEnabled(), !sw.plays) << "reads true while effects are off";
      // Each of the 24 pairs (4 switches, 6 operations) needs a new screen, because a source left
      // playing by one operation would make the next look as if it had played.
      engine.destroyImmediate(&player->object());
    }
  }
  EXPECT_EQ(errorCount(), 0);
}

// The switch is read once, at the call. The effect is asked for with a 0.5 s delay, the switch is
// flipped at about 0.25 s, and the result at about 0.6 s must still follow the old value.
TEST_F(SfxTest, DelayedEffectDecidesWhenCalled) {
  struct Case {
    const char* name;
    int sfxAtCall;
    bool plays;
  };
  const Case cases[] = {{"on at the call, off before it plays", 0, true},
                        {"off at the call, on before it plays", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sfx* player = makeScreen(false, c.sfxAtCall);
    player->PlaySoundEffect(clip, 0.5f);
    runSeconds(0.25);
    // Turns 0 into 1 and 1 into 0.
    SavedProgress(engine).setSfx(1 - c.sfxAtCall);  // flipped mid-wait
    EXPECT_FALSE(mainSource(*player).isPlaying());
    runSeconds(0.35);
    EXPECT_EQ(mainSource(*player).isPlaying(), c.plays);
    engine.destroyImmediate(&player->object());
  }
}

TEST_F(SfxTest, TogglesFlipTheSwitches) {
  struct Case {
    std::optional<int> before;
    int after;
    bool clickHeard;  // only when turning effects back on
  };
  // Of the values tried, only 1 becomes 0; absent, 0 and 2 all become 1. A stored 2 already means
  // off, so its click leaves effects off and makes no sound.
  const Case cases[] = {{{}, 1, false}, {0, 1, false}, {1, 0, true}, {2, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? std::to_string(*c.before) : "absent");
    store().deleteAll();
    Sfx* player = makeScreen(false, c.before);
    player->SfxClicked();
    EXPECT_EQ(SavedProgress(engine).sfx(), c.after);
    EXPECT_EQ(mainSource(*player).isPlaying(), c.clickHeard);
    engine.destroyImmediate(&player->object());
  }

  // Music: turning it on starts the music even on a screen without background music.
  Sfx* player = makeScreen(false, 0, 1);
  // The music object exists although this screen has no background music and the switch is off;
  // those two decide only whether it plays.
  ASSERT_NE(music(), nullptr);
  EXPECT_FALSE(music()->isPlaying());
  player->MfxClicked();
  EXPECT_EQ(SavedProgress(engine).mfx(), 0);
  EXPECT_TRUE(music()->isPlaying());
  player->MfxClicked();
  EXPECT_EQ(SavedProgress(engine).mfx(), 1);
  EXPECT_FALSE(music()->isPlaying());
}

TEST_F(SfxTest, MusicFollowsTheScreenAndTheSwitchOnCreation) {
  struct Case {
    const char* name;
    bool playBgMusic;
    std::optional<int> mfx;
    bool playing;
  };
  // Music plays only when the screen wants it and "Mfx" reads 0 or is absent. The object survives
  // from case to case, so the third case finds it playing from the second and must stop it.
  const Case cases[] = {
      {"music screen, music on (absent)", true, {}, true},
      {"music screen, music on", true, 0, true},
      {"music screen, music off", true, 1, false},
      {"screen without music stops the surviving music", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store().deleteAll();
    Sfx* player = makeScreen(c.playBgMusic, {}, c.mfx);
    ASSERT_NE(music(), nullptr);
    EXPECT_EQ(music()->isPlaying(), c.playing);
    engine.destroyImmediate(&player->object());
  }
}

TEST_F(SfxTest, OneMusicObjectSurvivesAndIsReused) {
  makeScreen(true);
  bl::Object* first = engine.find("Music");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag(), "Music");
  EXPECT_TRUE(first->persistent());
  bl::AudioSource* source = first->getComponent<bl::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->loop);
  EXPECT_EQ(source->clip->assetName, "music");

  // Stopped by hand so that the isPlaying() check below can be met only by the second screen
  // starting it again.
  source->stop();
  makeScreen(true);  // the next screen tells the same music to play again
  // The first screen is still alive here, so one music object serves two players at once.
  EXPECT_EQ(engine.findAllWithTag("Music").size(), 1u);
  EXPECT_EQ(engine.find("Music"), first);
  EXPECT_TRUE(source->isPlaying());
  // The object must go by its plain name, without the suffix of a copy, since the tests find it as
  // "Music".
  EXPECT_EQ(engine.find("Music(Clone)"), nullptr);
}

TEST_F(SfxTest, StopPauseAndFades) {
  Sfx* player = makeScreen(false, 0);
  bl::AudioSource& main = mainSource(*player);
  bl::Ref<bl::AudioSource> loop = player->PlaySoundEffect(clip, true);
  // Fades from 0.2 to 0.8 over 0.5 s, looping. The start volume applies at once, before any frame
  // runs, and 0.6 s is enough to reach the end.
  player->PlaySoundEffectFade(clip, 0.2f, 0.8f, 0.5f, true);
  EXPECT_FLOAT_EQ(main.volume, 0.2f);
  runSeconds(0.6);
  EXPECT_FLOAT_EQ(main.volume, 0.8f);

  player->PauseSoundEffect();
  EXPECT_TRUE(main.isPaused());
  player->ResumeSoundEffect();
  EXPECT_FALSE(main.isPaused());

  player->FadeOutSoundEffect();
  runSeconds(0.1);
  EXPECT_LT(main.volume, 0.8f);
  // By about 0.2 s the fade is over and the volume has jumped to 1, not back to the 0.8 it had
  // before. Later effects on this source thus start at full volume.
  runSeconds(0.1);
  EXPECT_FLOAT_EQ(main.volume, 1) << "back to full once faded";
  EXPECT_TRUE(main.isPlaying()) << "a fade-out does not stop the sound";

  // Stops just the screen's own source. The looping effect plays on its own source and needs
  // StopAllSoundEffect.
  player->StopSoundEffect();
  EXPECT_FALSE(main.isPlaying());
  EXPECT_TRUE(loop->isPlaying());
  player->StopAllSoundEffect();
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_EQ(errorCount(), 0);
}

// A screen built without its audio source, or a missing music template, is a
// content mistake: it is reported and the screen stays silent.
TEST_F(SfxTest, MissingSourcesAreReportedNotFatal) {
  bl::Object* screen = engine.createObject("Bare");
  Sfx* player = screen->addComponent<Sfx>();
  EXPECT_TRUE(loggedErrorContaining("Sfx on 'Bare' has no AudioSource"));
  // These calls have no checks of their own: each has to cope with the missing source, and the
  // test passes by getting through them.
  player->PlayButtonSound();
  player->PlaySoundEffect(clip, 0.1f);
  player->PlaySoundEffectFade(clip, 0, 1, 1, false);
  player->FadeOutSoundEffect();
  player->StopSoundEffect();
  player->SfxClicked();
  // Runs past the 0.1 s delay, so that the delayed effect comes due while there is still no
  // source.
  runSeconds(0.2);

  bl::Engine bare;  // no assets folder: no music template
  bare.log().setPrintLevel(bl::LogLevel::Error);
  bl::registerAudioModule(bare, silent());
  bl::Object* other = bare.createObject("Menu");
  other->addComponent<bl::AudioSource>();
  Sfx* lonely = other->addComponent<Sfx>();
  // Two clicks, because the missing music object must not matter on a repeated click either.
  lonely->MfxClicked();
  lonely->MfxClicked();
  bool reported = false;
  // Searches the whole log because other entries, such as warnings about writes without a store,
  // may come after the error.
  for (const auto& e : bare.log().entries())
    reported |= e.text.find("'Prefabs/Music' could not be made") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace busline
