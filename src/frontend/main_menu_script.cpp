/*
 * Drives the menu screen from engine callbacks and from button messages bound by name in describe.
 * Creation prepares the scenery, the first frame obtains the ads manager and reacts to a return
 * from a level, and after that each click handler acts on its own. What outlives the screen goes
 * through the static Constants fields and SavedProgress.
 */
#include "frontend/main_menu_script.h"

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "frontend/control_choice.h"
#include "frontend/outside_links.h"
#include "frontend/scene_flow.h"
#include "platform/core/engine.h"
#include "platform/device/address_opener.h"
#include "platform/render/render_environment.h"
#include "state/constants.h"
#include "state/saved_progress.h"

namespace busline {

void MainMenuScript::describe(bl::TypeBuilder<MainMenuScript>& t) {
  t.field("btnControls", &MainMenuScript::btnControls)
      .field("btnControlsEnabled", &MainMenuScript::btnControlsEnabled)
      .field("btnControlsDisabled", &MainMenuScript::btnControlsDisabled)
      .field("steeringControls", &MainMenuScript::steeringControls)
      .field("steeringControlsEnabled", &MainMenuScript::steeringControlsEnabled)
      .field("steeringControlsDisabled", &MainMenuScript::steeringControlsDisabled)
      .field("settingsDialog", &MainMenuScript::settingsDialog)
      .field("rateDialog", &MainMenuScript::rateDialog)
      .field("exitDialog", &MainMenuScript::exitDialog)
      .field("sfx", &MainMenuScript::sfx)
      .field("sheet", &MainMenuScript::sheet)
      .field("ui", &MainMenuScript::ui)
      .field("cutScenes", &MainMenuScript::cutScenes)
      .message("PlayClicked", &MainMenuScript::PlayClicked)
      .message("FBLikedClicked", &MainMenuScript::FBLikedClicked)
      .message("RateUsClicked", &MainMenuScript::RateUsClicked)
      .message("MoreAppsClicked", &MainMenuScript::MoreAppsClicked)
      .message("ShowSettings", &MainMenuScript::ShowSettings)
      .message("HideSettings", &MainMenuScript::HideSettings)
      .message("ControlsClicked", &MainMenuScript::ControlsClicked);
}

void MainMenuScript::onCreate() {
  if (sheet) sheet->setActive(true);
  if (auto* environment = engine().findObjectOfType<bl::RenderEnvironment>()) {
    if (environment->skybox) environment->skybox->setFloat("_Rotation", kSkyRotation);
  }
}

void MainMenuScript::onFirstFrame() {
  adsManager = ensureAdsManager(engine());
  if (Constants::isFromGamePlay) {
    if (adsManager) adsManager->ShowAdmobInterstitial();
    // Zero means the player has not chosen to rate yet; RateScript stores 1 when they do, which
    // ends these offers.
    if (SavedProgress(engine()).didRate() == 0) startSequence(ShowRateDialog());
  }
  // Cleared whether or not anything was shown. The flag is static and outlives this scene, so left
  // set it would make the next visit to the menu count as another return from a level.
  Constants::isFromGamePlay = false;
}

bl::Sequence MainMenuScript::ShowRateDialog() {
  co_await bl::waitSeconds(kRateDialogAfterSeconds);
  // Tested after the wait, so what counts is whether the dialog is there when it is due.
  if (rateDialog) rateDialog->setActive(true);
}

void MainMenuScript::playClick() {
  if (sfx) sfx->PlayButtonSound();
}

void MainMenuScript::PlayClicked() {
  playClick();
  // Names the level list as the next destination without loading anything; the scene change itself
  // is left to other wiring, such as a SceneButton. A later loadThroughLoadingScreen call
  // overwrites this value.
  Constants::SceneToLoad = scenes::kLevelSelection;
}

void MainMenuScript::FBLikedClicked() {
  playClick();
  bl::openAddress(engine(), kMakerSocialPage);
}

void MainMenuScript::RateUsClicked() {
  playClick();
  bl::openAddress(engine(), gameStorePage());
}

void MainMenuScript::MoreAppsClicked() {
  playClick();
  bl::openAddress(engine(), kMakerStorePage);
}

void MainMenuScript::ShowSettings() {
  playClick();
  if (settingsDialog) settingsDialog->setActive(true);
}

void MainMenuScript::HideSettings() {
  playClick();
  if (settingsDialog) settingsDialog->setActive(false);
}

void MainMenuScript::ControlsClicked(int num) {
  playClick();
  // A refused number returns after the click sound but before any sprite or saved value changes,
  // so the pictures and the save stay in step.
  if (!acceptControlLayout(engine(), "MainMenuScript on '" + object().path() + "'", num)) return;
  // Only kButtonsLayout is tested, so any other accepted number is shown as steering. The two
  // images always get opposite states.
  const bool buttons = num == kButtonsLayout;
  if (btnControls) btnControls->sprite = buttons ? btnControlsEnabled : btnControlsDisabled;
  if (steeringControls)
    steeringControls->sprite = buttons ? steeringControlsDisabled : steeringControlsEnabled;
  SavedProgress(engine()).setControls(num);
}

}  // namespace busline
