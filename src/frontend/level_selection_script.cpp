/*
 * Fills the level list from the saved progress and turns a click on a level into a scene load. On
 * creation the strip starts sliding in; on the first frame locks, stars, ads, music and the visit
 * count are handled. A chosen level travels through Constants::levelNum, which PlayClicked and the
 * level itself share. Constants::isFromGamePlay tells a return from a level apart from a visit
 * through the menus.
 */
#include "frontend/level_selection_script.h"

#include <algorithm>

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "frontend/scene_flow.h"
#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "state/constants.h"
#include "state/levels_data.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

// Serves as the tag to search for and as the name given to the new object.
constexpr const char* kMusicName = "Music";
constexpr const char* kMusicTemplate = "Prefabs/Music";

}  // namespace

void LevelSelectionScript::describe(bl::TypeBuilder<LevelSelectionScript>& t) {
  t.field("levels", &LevelSelectionScript::levels)
      .field("rateDialog", &LevelSelectionScript::rateDialog)
      .field("buttonSound", &LevelSelectionScript::buttonSound)
      .field("scroll", &LevelSelectionScript::scroll)
      .field("sheet", &LevelSelectionScript::sheet)
      .field("starFull", &LevelSelectionScript::starFull)
      .field("starEmpty", &LevelSelectionScript::starEmpty)
      .field("scrollFromX", &LevelSelectionScript::scrollFromX)
      .message("LevelClicked", &LevelSelectionScript::LevelClicked)
      .message("PlayClicked", &LevelSelectionScript::PlayClicked)
      .message("BackClicked", &LevelSelectionScript::BackClicked)
      .message("CancelClicked", &LevelSelectionScript::CancelClicked);
}

void LevelSelectionScript::onCreate() {
  if (sheet) sheet->setActive(true);
  auto* tweens = engine().system<bl::TweenSystem>();
  if (tweens && scroll) {
    // The strip starts at scrollFromX and eases to anchored x 0; without a tween system or strip
    // it stays where the scene has it.
    bl::uiTweens::anchoredX(*tweens, *scroll, 0, kScrollSeconds)
        .setFrom(scrollFromX)
        .setEase(bl::Ease::SineOut);
  }
}

void LevelSelectionScript::onFirstFrame() {
  SavedProgress progress(engine());
  showLocksAndStars(progress.unlockedLevels());
  adsManager = findAdsManager(engine());
  // The flag is read here and cleared further down, so the interstitial and the rate dialog appear
  // once per return and not on the next visit through the menus.
  if (Constants::isFromGamePlay) {
    if (adsManager) adsManager->ShowAdmobInterstitial();
    startSequence(ShowRateDialog());
  }
  // A saved sfx value of 0 means sound is on, as in playClick.
  if (progress.sfx() == 0) startMenuMusic();
  progress.setRateCount(progress.rateCount() + 1);
  Constants::isFromGamePlay = false;
  if (adsManager) adsManager->LogEvent("LevelSelection");
}

// Locks are only taken away, never put on, so a locked level relies on its lock being active in
// the scene. With 3 levels unlocked, children 0 to 2 lose theirs.
void LevelSelectionScript::showLocksAndStars(int unlocked) {
  if (!levels) {
    engine().log().error("LevelSelectionScript on '" + object().path() + "': 'levels' is not set");
    return;
  }
  bl::Transform& holder = levels->transform();
  for (int i = 0; i < holder.childCount(); ++i) {
    bl::Transform* button = holder.child(i);
    if (i < unlocked) {
      if (bl::Transform* lock = button->find("disabled")) lock->object().setActive(false);
    }
    // Stars are set on locked levels too; child i stands for level i + 1.
    showStars(*button, i + 1);
  }
}

void LevelSelectionScript::showStars(bl::Transform& button, int levelNum) {
  // The stars sit under the button's second child, so the order of a button's children matters.
  bl::Transform* holder = button.child(1);
  bl::Transform* stars = holder ? holder->find("Stars") : nullptr;
  if (!stars) return;
  // A save may hold more stars than there are pictures: show them all, no more.
  const int earned = std::clamp(SavedProgress(engine()).levelStars(levelNum), 0, stars->childCount());
  for (int k = 0; k < stars->childCount(); ++k) {
    if (auto* image = stars->child(k)->object().getComponent<bl::Image>()) {
      const auto& look = k < earned ? starFull : starEmpty;
      // A look that is not set leaves the picture's own sprite in place.
      if (look) image->sprite = look;
    }
  }
}

void LevelSelectionScript::startMenuMusic() {
  // The music outlives scene loads, so a second visit must not add another copy. The search goes
  // by tag while only the name is set below, so the template has to carry the tag itself.
  if (engine().findWithTag(kMusicName)) return;
  bl::Object* music = engine().instantiate(kMusicTemplate);
  if (!music) return;
  music->setName(kMusicName);
  engine().keepAcrossLoads(music);
}

bl::Sequence LevelSelectionScript::ShowRateDialog() {
  co_await bl::waitSeconds(kRateDialogAfterSeconds);
  // Checked after the wait, since the dialog may be gone by then.
  if (rateDialog) rateDialog->setActive(true);
}

void LevelSelectionScript::playClick() {
  if (buttonSound && SavedProgress(engine()).sfx() == 0) buttonSound->play();
}

void LevelSelectionScript::LevelClicked(int levelNum) {
  // A level still locked, or no level at all, starts nothing, whatever the button passes.
  const int unlocked = std::min(SavedProgress(engine()).unlockedLevels(), LevelsData::kLevelCount);
  // With 20 levels unlocked in the save, the limit is still 13, so level 14 is refused like level
  // 0.
  if (levelNum < 1 || levelNum > unlocked) {
    engine().log().warning("LevelSelectionScript on '" + object().path() + "': level " +
                           std::to_string(levelNum) + " is not playable (levels 1 to " +
                           std::to_string(unlocked) + " are); it is not started");
    return;
  }
  playClick();
  Constants::levelNum = levelNum;
  PlayClicked();
}

// Starts whatever level is in Constants::levelNum; LevelClicked checks and stores it before
// calling this.
void LevelSelectionScript::PlayClicked() {
  playClick();
  ++Constants::adCount;
  if (adsManager) adsManager->LogEvent("Level_" + std::to_string(Constants::levelNum) + "_Clicked");
  loadThroughLoadingScreen(engine(), scenes::kLevel);
}

void LevelSelectionScript::BackClicked() {
  playClick();
  engine().scenes().loadScene(scenes::kModeSelection);
}

void LevelSelectionScript::CancelClicked() {
  playClick();
}

}  // namespace busline
