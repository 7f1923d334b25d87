/*
 * Starts the video network on the first frame and plays its plain or rewarded videos. ShowAd
 * remembers who asked, and for a rewarded video the result comes back later to HandleShowResult,
 * which sends that object the reward message only if the video finished. The network is looked up
 * afresh for each use, so nothing here holds a pointer to it.
 */
#include "ads/vantor_ads_script.h"

#include "ads/admob_formats.h"
#include "ads/show_toast.h"
#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"

namespace busline {

// Null when the engine has no ad services; callers must check before use.
bl::ads::VideoAds* VantorAdsScript::sdk() const {
  bl::ads::AdServices* services = bl::ads::AdServices::find(engine());
  return services ? &services->videoAds() : nullptr;
}

void VantorAdsScript::onFirstFrame() {
  bl::Log& log = engine().log();
  if (androidGameId.empty()) {
    log.error("VantorAdsScript on '" + object().path() +
              "': the video network cannot start without a game id");
    return;
  }
  bl::ads::VideoAds* videos = sdk();
  if (!videos || !videos->isSupported()) {
    log.warning("the video network is not supported on this platform");
    return;
  }
  // The network belongs to the engine's ad services, not to this component, so it may already be
  // running when this one starts.
  if (videos->isInitialized()) {
    log.info("the video network is already initialised");
    return;
  }
  log.info("Initialising the video network for game " + androidGameId + " with test mode " +
           (enableTestMode ? "enabled" : "disabled"));
  videos->initialize(androidGameId, enableTestMode);
}

void VantorAdsScript::ShowAd(bl::Ref<bl::Object> sender, bool showRewardedVideo) {
  // There is one slot for the sender: each call replaces it, even when no video can be shown, and
  // the reward goes to whoever is stored when the result arrives.
  callSender = std::move(sender);
  bl::ads::VideoAds* videos = sdk();
  if (!videos || !videos->isReady()) {
    if (ShowToast* toast = object().getComponent<ShowToast>()) toast->showToastOnUiThread(kNoVideosToast);
    return;
  }
  if (!showRewardedVideo) {
    // A plain video passes no callback, so it never reaches HandleShowResult and pays nothing.
    videos->show(kPlainPlacement, nullptr);
    return;
  }
  // The result may arrive after this component is gone; the handle is then null and the result is
  // dropped.
  bl::Ref<VantorAdsScript> self(this);
  videos->show(zoneId, [self](bl::ads::ShowResult result) {
    if (VantorAdsScript* me = self.get()) me->HandleShowResult(result);
  });
}

bool VantorAdsScript::IsAdAvailable() const {
  bl::ads::VideoAds* videos = sdk();
  return videos && videos->isReady();
}

void VantorAdsScript::HandleShowResult(bl::ads::ShowResult result) {
  bl::Log& log = engine().log();
  switch (result) {
    // A warning, not an error: the network failing to show is something to expect, and an error fails the
    // run.
    case bl::ads::ShowResult::Failed:
      log.warning("Video failed to show.");
      break;
    case bl::ads::ShowResult::Skipped:
      log.warning("Video was skipped.");
      break;
    case bl::ads::ShowResult::Finished:
      // The message call is given no amount: kRewardCredits is used only in the log line after it.
      sendRewardMessage(log, callSender);
      log.info("Video completed. User rewarded " + std::to_string(kRewardCredits) + " credits.");
      break;
  }
}

void VantorAdsScript::describe(bl::TypeBuilder<VantorAdsScript>& t) {
  t.field("iosGameId", &VantorAdsScript::iosGameId)
      .field("androidGameId", &VantorAdsScript::androidGameId)
      .field("zoneId", &VantorAdsScript::zoneId)
      .field("enableTestMode", &VantorAdsScript::enableTestMode)
      .readout("isAdAvailable", [](const VantorAdsScript& c) { return c.IsAdAvailable(); });
}

void VantorAdsRewardedButton::onFirstFrame() {
  // Decided once, on the first frame; a zoneId changed later does not alter usesDefaultPlacement.
  defaultPlacement_ = zoneId.empty();
}

void VantorAdsRewardedButton::describe(bl::TypeBuilder<VantorAdsRewardedButton>& t) {
  t.field("zoneId", &VantorAdsRewardedButton::zoneId)
      .field("rewardQty", &VantorAdsRewardedButton::rewardQty)
      .message("ShowAd", &VantorAdsRewardedButton::ShowAd);
}

}  // namespace busline
