/*
 * Runs the end-of-level screen. The first frame builds a LevelCompletion from the level number,
 * the timer and the star count, hands it to SavedProgress, and fills the coins, stars and medals
 * from the outcome that comes back. Ads, analytics and tweens follow, while sequences carry the
 * steps that come later. The button handlers start with a click sound, and those that leave clear
 * level flags and end in leaveTo, which picks the scene to load. The level number and the wanted
 * scene are shared through Constants.
 */
#include "levelend/level_complete_script.h"

#include <optional>

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "ads/analytics_events.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/number_format.h"
#include "state/constants.h"
#include "state/levels_data.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

constexpr float kCompleteMedalDelay = 0.2f;         // s
constexpr float kCompleteMedalSeconds = 0.5f;       // s
constexpr float kCompleteCoinsBigScale = 0.43f;     // the coins' pop: up...
constexpr float kCompleteCoinsRestScale = 0.32f;    // ...and back
constexpr float kCompleteCoinsPopSeconds = 0.3f;    // s each way
constexpr float kCompleteMenuSlideSeconds = 0.5f;   // s per button
constexpr float kCompleteMenuSlideStagger = 0.15f;  // s between buttons

}  // namespace

// The strings are the names under which fields and handlers can be reached from outside the class.
// levelCoins is a readout, so it can be looked at there but not set.
void LevelCompleteScript::describe(bl::TypeBuilder<LevelCompleteScript>& t) {
  t.field("timer", &LevelCompleteScript::timer)
      .field("levelText", &LevelCompleteScript::levelText)
      .field("stars", &LevelCompleteScript::stars)
      .field("screenShot", &LevelCompleteScript::screenShot)
      .field("levelCoinsText", &LevelCompleteScript::levelCoinsText)
      .field("starsCountImg", &LevelCompleteScript::starsCountImg)
      .field("starsCountText", &LevelCompleteScript::starsCountText)
      .field("rateDialog", &LevelCompleteScript::rateDialog)
      .field("sfx", &LevelCompleteScript::sfx)
      .field("timerName", &LevelCompleteScript::timerName)
      .field("showMenuDelay", &LevelCompleteScript::showMenuDelay)
      .field("loadingScene", &LevelCompleteScript::loadingScene)
      .field("mainMenuScene", &LevelCompleteScript::mainMenuScene)
      .field("levelListScene", &LevelCompleteScript::levelListScene)
      .field("modeSelectionScene", &LevelCompleteScript::modeSelectionScene)
      .readout("levelCoins", [](const LevelCompleteScript& s) { return s.levelCoins; })
      .message("NextLevelClicked", &LevelCompleteScript::NextLevelClicked)
      .message("RestartClicked", &LevelCompleteScript::RestartClicked)
      .message("MainMenuClicked", &LevelCompleteScript::MainMenuClicked)
      .message("LevelsClicked", &LevelCompleteScript::LevelsClicked)
      .message("FBShareClicked", &LevelCompleteScript::FBShareClicked)
      .message("DisMissAnimation", &LevelCompleteScript::DisMissAnimation);
}

// The result is recorded first, since the texts and stars below show values from the returned
// outcome. adsManager must be looked up before the ad calls and before logEvent, which drops
// events while it is empty. The menu must be found before slideMenuIn, which does nothing without
// it.
void LevelCompleteScript::onFirstFrame() {
  SavedProgress progress(engine());
  // The stored sound settings are inverted: 1 turns the music off here, and an sfx() of 0 is what
  // lets effects play further down.
  if (progress.mfx() == 1) {
    if (auto* music = object().getComponent<bl::AudioSource>()) music->volume = 0;
  }
  if (!sfx) sfx = engine().findObjectOfType<Sfx>();
  if (bl::Transform* found = transform().find("Dialog/Menu")) menu = &found->object();

  const int n = Constants::levelNum;
  const LevelsData levels(&engine().log());
  LevelCompletion run;
  run.levelNum = n;
  run.timerSeconds = levelTimerSeconds();
  run.checkpointStars = Constants::starCount;
  const LevelCompleteOutcome saved = progress.recordLevelComplete(run, levels);

  levelCoins = saved.money;
  if (levelCoinsText) levelCoinsText->setText(bl::formatNumber("{0:#,##0}", levelCoins));
  if (levelText) levelText->setText("Level " + std::to_string(n));
  // Stars are taken away rather than added. A rating of 1 switches off children 2 and 1, a rating
  // of 2 only child 2, and child 0 is left as it is whatever the rating.
  if (stars) {
    if (saved.stars <= 2) {
      if (bl::Transform* third = stars->transform().child(2)) third->object().setActive(false);
    }
    if (saved.stars <= 1) {
      if (bl::Transform* second = stars->transform().child(1)) second->object().setActive(false);
    }
  }
  if (starsCountText) starsCountText->setText(std::to_string(saved.medals));
  // The tween system may be absent. The medal then keeps its scene scale and the rest of the
  // screen still works.
  auto* tweens = engine().system<bl::TweenSystem>();
  if (starsCountImg && tweens) {
    tweens->scale(starsCountImg, bl::Vec3::one(), kCompleteMedalSeconds)
        .setDelay(kCompleteMedalDelay)
        .setEase(bl::Ease::BackOut);
  }
  adsManager = findAdsManager(engine());
  // Asks for a rating after even-numbered levels only, and only while didRate() is still 0: levels
  // 2 and 4 can bring up the dialog, level 3 cannot.
  if (progress.didRate() == 0 && n % 2 == 0) startSequence(ShowRateDialog());
  if (adsManager) adsManager->ShowAdmobInterstitial();
  // Counted even when the scene has no ads manager.
  ++Constants::gamePlayAdCount;
  logEvent(analytics::levelCompleted(n));
  if (adsManager) adsManager->ShowBanner();

  slideMenuIn();
  startSequence(ShowMenu(showMenuDelay));
}

// Reads the run's time through the type description, so this class needs no knowledge of the
// timer's own type. A set `timer` is the only one asked; the search by timerName happens only when
// it is empty. If neither gives a number, the run counts as 0 s and a warning is logged.
float LevelCompleteScript::levelTimerSeconds() {
  // The timer shows its count as "gameTime", a field or a readout of whichever component keeps it.
  auto readCount = [](const bl::Component& c) -> std::optional<float> {
    const bl::TypeInfo* type = c.typeInfo();
    if (!type) return std::nullopt;
    bl::Json value;
    if (const bl::FieldInfo* f = type->field("gameTime"))
      value = f->write(c);
    else if (const bl::ReadoutInfo* r = type->readout("gameTime"))
      value = r->read(c);
    // A missing "gameTime" and one that isn't a number are treated alike, so the caller goes on to
    // the next component or to the 0 s fallback.
    if (!value.is_number()) return std::nullopt;
    return value.get<float>();
  };
  if (timer) {
    if (auto seconds = readCount(*timer)) return *seconds;
  } else if (bl::Object* clock = engine().find(timerName)) {
    // The first component on the object with a numeric count wins.
    for (const auto& c : clock->components()) {
      if (auto seconds = readCount(*c)) return *seconds;
    }
  }
  engine().log().warning("LevelCompleteScript on '" + object().path() +
                         "': no level timer with a \"gameTime\"; the run is rated as 0 s");
  return 0;
}

// Each button waits 0.15 s longer than the one before it. With showMenuDelay at 0.4 the first
// three start at 0.4, 0.55 and 0.7 s, and the third lands at 1.2 s. Only local x is moved, so the
// buttons keep their own heights.
void LevelCompleteScript::slideMenuIn() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!menu || !tweens) return;
  float delay = showMenuDelay;
  for (bl::Transform* button : menu->transform().children()) {
    tweens->moveLocalX(&button->object(), kMenuRestX, kCompleteMenuSlideSeconds)
        .setDelay(delay)
        .setEase(bl::Ease::BackOut);
    delay += kCompleteMenuSlideStagger;
  }
}

// Despite the name it moves no buttons; slideMenuIn does that. It pops the coin text and plays its
// sound after both waits, so 0.4 + 0.9 = 1.3 s after it starts with the default delay.
bl::Sequence LevelCompleteScript::ShowMenu(float delay) {
  co_await bl::waitSeconds(delay);
  co_await bl::waitSeconds(0.9);
  if (levelCoinsText) {
    if (auto* tweens = engine().system<bl::TweenSystem>()) {
      bl::Object* coins = &levelCoinsText->object();
      tweens->scale(coins, bl::Vec3::one() * kCompleteCoinsBigScale, kCompleteCoinsPopSeconds);
      // Delayed by exactly the length of the first tween, so the shrink to 0.32 begins when the
      // growth to 0.43 ends and the two don't fight over the scale.
      tweens->scale(coins, bl::Vec3::one() * kCompleteCoinsRestScale, kCompleteCoinsPopSeconds)
          .setDelay(kCompleteCoinsPopSeconds);
    }
    if (SavedProgress(engine()).sfx() == 0) {
      if (auto* coinSound = levelCoinsText->object().getComponent<bl::AudioSource>()) coinSound->play();
    }
  }
  co_await bl::waitSeconds(1);
}

// Started only when onFirstFrame decides to ask. An empty rateDialog is allowed and leaves just a
// log line.
bl::Sequence LevelCompleteScript::ShowRateDialog() {
  co_await bl::waitSeconds(1);
  if (rateDialog) {
    rateDialog->setActive(true);
  } else {
    engine().log().info("LevelCompleteScript: no rate dialog in this scene yet");
  }
}

void LevelCompleteScript::playClick() {
  if (sfx) sfx->PlayButtonSound();
}

void LevelCompleteScript::logEvent(const std::string& name) {
  if (adsManager) adsManager->LogEvent(name);
}

// The number must go up before the scene is chosen, because the comparison uses the new value.
// Below the last level the active scene is loaded again and the raised levelNum tells it which
// level to play; from level kLevelCount the number passes the limit and mode selection is chosen.
void LevelCompleteScript::NextLevelClicked() {
  playClick();
  logEvent(analytics::levelPlaying(Constants::levelNum));
  ++Constants::levelNum;
  clearFlagsLeavingLevel();
  leaveTo(Constants::levelNum > LevelsData::kLevelCount ? modeSelectionScene
                                                        : engine().scenes().activeSceneName());
}

// levelNum is left alone, so reloading the active scene plays the same level.
void LevelCompleteScript::RestartClicked() {
  playClick();
  clearFlagsLeavingLevel();
  logEvent(analytics::levelRestart(Constants::levelNum));
  leaveTo(engine().scenes().activeSceneName());
}

void LevelCompleteScript::MainMenuClicked() {
  playClick();
  clearFlagsLeavingLevel();
  leaveTo(mainMenuScene);
}

void LevelCompleteScript::LevelsClicked() {
  playClick();
  clearLevelResultFlags();
  leaveTo(levelListScene);
}

void LevelCompleteScript::FBShareClicked() {
  playClick();
}

// Jumps to the end of the opening animation. Tweens are cancelled before the values are set, since
// a running or delayed one would overwrite them. Buttons keep their y and z.
void LevelCompleteScript::DisMissAnimation() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (menu) {
    for (bl::Transform* button : menu->transform().children()) {
      if (tweens) tweens->cancel(&button->object());
      const bl::Vec3 at = button->localPosition();
      button->setLocalPosition({kMenuRestX, at.y, at.z});
    }
  }
  if (stars) {
    for (bl::Transform* star : stars->transform().children()) {
      if (tweens) tweens->cancel(&star->object());
      star->setLocalScale(bl::Vec3::one());
    }
  }
}

// Stores the wanted scene in Constants::SceneToLoad before any load, because the loading scene is
// loaded in its place when it exists. Without it the wanted scene is loaded directly, and if that
// is missing too, the active scene. In that last case a levelNum that NextLevelClicked raised to
// kLevelCount + 1 is brought back to kLevelCount, so an existing level is played.
void LevelCompleteScript::leaveTo(const std::string& scene) {
  Constants::SceneToLoad = scene;
  bl::SceneManager& scenes = engine().scenes();
  if (scenes.hasScene(loadingScene)) {
    scenes.loadScene(loadingScene);
  } else if (scenes.hasScene(scene)) {
    engine().scenes().loadScene(scene);
  } else {
    // Until the menus exist a button that leads to one plays the level again.
    if (Constants::levelNum > LevelsData::kLevelCount) Constants::levelNum = LevelsData::kLevelCount;
    engine().log().warning("LevelCompleteScript: there is no scene '" + scene + "' yet; level " +
                           std::to_string(Constants::levelNum) + " is loaded again");
    scenes.loadScene(scenes.activeSceneName());
  }
}

}  // namespace busline
