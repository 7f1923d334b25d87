/*
 * Holds the player's mode choice locally until play is pressed. The two mode buttons change only
 * the flag and the glows; PlayClicked checks the lock, copies the choice into Constants and moves
 * on to the level list. Easy is the starting choice, so play works without picking a mode first.
 */
#include "frontend/mode_selection_script.h"

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "frontend/scene_flow.h"
#include "platform/core/engine.h"
#include "state/constants.h"
#include "state/saved_progress.h"

namespace busline {

void ModeSelectionScript::describe(bl::TypeBuilder<ModeSelectionScript>& t) {
  t.field("easyModeGlow", &ModeSelectionScript::easyModeGlow)
      .field("proModeGlow", &ModeSelectionScript::proModeGlow)
      .field("sfx", &ModeSelectionScript::sfx)
      .field("modeLockedDialog", &ModeSelectionScript::modeLockedDialog)
      .readout("easyModeSelected", [](const ModeSelectionScript& m) { return m.easyModeSelected; })
      .message("EasyModeClicked", &ModeSelectionScript::EasyModeClicked)
      .message("ProModeClicked", &ModeSelectionScript::ProModeClicked)
      .message("PlayClicked", &ModeSelectionScript::PlayClicked)
      .message("OkClicked", &ModeSelectionScript::OkClicked)
      .message("BackClicked", &ModeSelectionScript::BackClicked);
}

void ModeSelectionScript::onFirstFrame() {
  // This screen only looks for the manager, while the main menu makes sure there is one; with none
  // found, neither the ad nor the event happens.
  adsManager = findAdsManager(engine());
  if (!adsManager) return;
  adsManager->ShowAdmobInterstitial();
  adsManager->LogEvent("ModeSelection");
}

void ModeSelectionScript::playClick() {
  if (sfx) sfx->PlayButtonSound();
}

void ModeSelectionScript::EasyModeClicked() {
  playClick();
  easyModeSelected = true;
  if (easyModeGlow) easyModeGlow->setActive(true);
  if (proModeGlow) proModeGlow->setActive(false);
}

// Pro can be picked and glows even while it is locked; the refusal comes only in PlayClicked.
void ModeSelectionScript::ProModeClicked() {
  playClick();
  easyModeSelected = false;
  if (proModeGlow) proModeGlow->setActive(true);
  if (easyModeGlow) easyModeGlow->setActive(false);
}

void ModeSelectionScript::PlayClicked() {
  playClick();
  // Exactly 12 unlocked levels still refuse pro, and 13 let it through. Easy is never refused.
  if (SavedProgress(engine()).unlockedLevels() <= kProModeAfterLevels && !easyModeSelected) {
    if (modeLockedDialog) modeLockedDialog->setActive(true);
    return;
  }
  // This static copy outlives the screen. A refused choice has returned above, so it never gets
  // here.
  Constants::easyModeSelected = easyModeSelected;
  loadThroughLoadingScreen(engine(), scenes::kLevelSelection);
}

void ModeSelectionScript::OkClicked() {
  playClick();
  engine().time().setTimeScale(1);
  if (modeLockedDialog) modeLockedDialog->setActive(false);
}

void ModeSelectionScript::BackClicked() {
  playClick();
  // Loads the menu directly, leaving Constants::SceneToLoad and the stored mode untouched.
  engine().scenes().loadScene(scenes::kMainMenu);
}

}  // namespace busline
