/*
 * Slides the offer in, then routes the answer to the rewind screen or the level-failed screen.
 * YesClicked requests a video and, if one was ready, starts a repeating check. CallBackMethod ends
 * that check on a reward; CheckVideoOutcome ends it when the video closes unpaid or does not show
 * in time. rewarded_, sawVideo_ and waited_ carry the state of one attempt between these calls.
 * NotNowClicked reaches the failed screen through HideDialog.
 */
#include "replay/watch_video_dialog_script.h"

#include "ads/admob_script.h"
#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "ads/vantor_ads_script.h"
#include "level/dialog_motion.h"
#include "platform/ads/ad_services.h"
#include "platform/ads/ad_simulation.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "state/constants.h"

namespace busline {

namespace {

constexpr float kNotNowDelay = 0.2f;           // s
constexpr float kOutcomeCheckSeconds = 0.25f;  // s between looks at the video

bool fullScreenAdShowing(bl::Engine& engine) {
  bl::ads::AdServices* services = bl::ads::AdServices::find(engine);
  bl::ads::AdSimulation* simulation = services ? services->simulation() : nullptr;
  return simulation && simulation->fullScreenShowing();
}

}  // namespace

void WatchVideoDialogScript::describe(bl::TypeBuilder<WatchVideoDialogScript>& t) {
  t.field("dialog", &WatchVideoDialogScript::dialog)
      .field("levelFailedDialog", &WatchVideoDialogScript::levelFailedDialog)
      .field("rewindUI", &WatchVideoDialogScript::rewindUI)
      .field("shownY", &WatchVideoDialogScript::shownY)
      .field("hiddenY", &WatchVideoDialogScript::hiddenY)
      .field("goneY", &WatchVideoDialogScript::goneY)
      .field("videoWaitSeconds", &WatchVideoDialogScript::videoWaitSeconds)
      .message("YesClicked", &WatchVideoDialogScript::YesClicked)
      .message("NotNowClicked", &WatchVideoDialogScript::NotNowClicked)
      .message("HideDialog", &WatchVideoDialogScript::HideDialog)
      .message("CallBackMethod", &WatchVideoDialogScript::CallBackMethod)
      .message("CheckVideoOutcome", &WatchVideoDialogScript::CheckVideoOutcome);
}

void WatchVideoDialogScript::onFirstFrame() {
  if (!adsManager) adsManager = findAdsManager(engine());
}

void WatchVideoDialogScript::onEnable() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!dialog) return;
  bl::Vec3 p = dialog->transform().localPosition();
  // Placed at hiddenY on each opening, because an earlier "not now" leaves the box at goneY and
  // the slide must start from the same place.
  dialog->transform().setLocalPosition({p.x, hiddenY, p.z});
  if (tweens) {
    // An unfinished slide of the same box would compete with the new one for its position.
    tweens->cancel(dialog);
    tweens->moveLocalY(dialog, shownY, kDialogSlideSeconds).setEase(bl::Ease::ExpoOut);
  }
}

bool WatchVideoDialogScript::videoReady() const {
  if (!adsManager) return false;
  return (adsManager->admob && adsManager->admob->IsVideoAdLoaded()) ||
         (adsManager->vantorAd && adsManager->vantorAd->IsAdAvailable());
}

void WatchVideoDialogScript::YesClicked() {
  // Looked up again here in case the first frame found no manager or has not run yet.
  if (!adsManager) adsManager = findAdsManager(engine());
  // Reset before the request, so that a reward reported during the call is not wiped afterwards.
  rewarded_ = false;
  sawVideo_ = false;
  waited_ = 0;
  // Sampled before the request, so the branch below judges the state that the request met.
  const bool ready = videoReady();
  if (adsManager) {
    // The reward may arrive much later, so the callback holds a Ref and tests it instead of using
    // a bare pointer.
    adsManager->ShowRewardedVideoAd(this, [self = bl::Ref<WatchVideoDialogScript>(this)] {
      if (self) self->CallBackMethod();
    });
  }
  object().setActive(false);
  if (!ready) {
    // The facade has told the player there is no video; the level still ends properly.
    openLevelFailed();
    return;
  }
  // The object is already switched off here, so the check depends on the engine running repeating
  // invokes for inactive objects. Cancelling first keeps a second attempt from adding a second
  // check, which would make waited_ grow twice as fast.
  cancelInvoke("CheckVideoOutcome");
  invokeRepeating("CheckVideoOutcome", kOutcomeCheckSeconds, kOutcomeCheckSeconds);
}

void WatchVideoDialogScript::CheckVideoOutcome() {
  // Catches a reward that came in before the check was scheduled, when CallBackMethod had nothing
  // to cancel yet.
  if (rewarded_) {
    cancelInvoke("CheckVideoOutcome");
    return;
  }
  // With videoWaitSeconds at 8, the 32nd look without a video gives up: 32 x 0.25 = 8.
  waited_ += kOutcomeCheckSeconds;
  if (fullScreenAdShowing(engine())) {
    sawVideo_ = true;
    return;
  }
  // Closed without paying (skipped or failed), or it never came up.
  if (sawVideo_ || waited_ >= videoWaitSeconds) {
    cancelInvoke("CheckVideoOutcome");
    openLevelFailed();
  }
}

void WatchVideoDialogScript::CallBackMethod() {
  rewarded_ = true;
  cancelInvoke("CheckVideoOutcome");
  if (rewindUI) rewindUI->setActive(true);
  object().setActive(false);
}

void WatchVideoDialogScript::NotNowClicked() {
  auto* tweens = engine().system<bl::TweenSystem>();
  // Without a tween no completion message would arrive, so the dialog is closed directly.
  if (!tweens || !dialog) {
    HideDialog();
    return;
  }
  tweens->cancel(dialog);
  tweens->moveLocalY(dialog, goneY, kDialogSlideSeconds)
      .setDelay(kNotNowDelay)
      .setEase(bl::Ease::ExpoOut)
      .setOnCompleteTarget(bl::Ref<bl::Object>(&object()), "HideDialog");
}

void WatchVideoDialogScript::HideDialog() {
  object().setActive(false);
  openLevelFailed();
}

void WatchVideoDialogScript::openLevelFailed() {
  // Needs isLevelFail as well as a dialog: once the failure has been cleared, closing the offer
  // opens nothing.
  if (levelFailedDialog && Constants::isLevelFail) levelFailedDialog->setActive(true);
}

}  // namespace busline
