/*
 * Passes the screens' requests on to the network wrappers and pays out rewards. A rewarded show
 * first stores the caller's action in onVideoSuccessEvent and names this object as the receiver;
 * the reward then comes back as the CallBackMethod message, which takes the action out and runs
 * it. One action is held at a time, so a newer request replaces an older one that has not been
 * paid. A missing wrapper turns its calls into no-ops.
 */
#include "ads/ads_manager.h"

#include "ads/admob_script.h"
#include "ads/show_toast.h"
#include "ads/vantor_ads_script.h"
#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"
#include "state/constants.h"

namespace busline {

void AdsManager::onCreate() {
  if (bl::ads::AdServices* services = bl::ads::AdServices::find(engine())) {
    bl::ads::Analytics* analytics = &services->analytics();
    // Runs on the analytics worker: it touches the analytics SDK only.
    analytics->checkAndFixDependencies(
        [analytics](bl::ads::DependencyStatus) { analytics->setCollectionEnabled(true); });
  }
  // Both wrappers are looked up on this same object, and either may be absent.
  admob = object().getComponent<AdMobScript>();
  vantorAd = object().getComponent<VantorAdsScript>();
  // Lets sceneLoaded recognise the load that brought the manager itself. If it was created in
  // frame 0, a load reported in frame 0 is ignored and one in frame 120 is handled.
  createdFrame_ = static_cast<long>(engine().time().frameCount());
  engine().scenes().onSceneLoaded(this, [this](const std::string& name) { sceneLoaded(name); });
}

void AdsManager::sceneLoaded(const std::string& name) {
  // Not for the scene the manager came with.
  if (static_cast<long>(engine().time().frameCount()) == createdFrame_) return;
  if (name == "LoadingScene") return;
  // "Level" only skips showing the banner; the native ad is dismissed there as well.
  if (name != "Level" && admob) admob->ShowBanner();
  DismissNativeAd();
}

void AdsManager::RequestBanner() {
  if (admob) admob->RequestBanner();
}
void AdsManager::ShowBanner() {
  if (admob) admob->ShowBanner();
}
void AdsManager::HideBanner() {
  if (admob) admob->HideBanner();
}
void AdsManager::DestroyBanner() {
  isBannerLoaded = false;
  if (admob) admob->DestroyBanner();
}
void AdsManager::OnAdMobBannerFailed() {
  if (isBannerFailed) return;
  isBannerFailed = true;
  isBannerLoaded = false;
}

void AdsManager::RequestAdmobInterstitial() {
  if (admob) admob->RequestInterstitial();
}
void AdsManager::ShowAdmobInterstitial() {
  // Testing first means an ad that is not ready is passed over without the format's log line.
  if (admob && admob->IsInterLoaded()) admob->ShowInterstitial();
}

void AdsManager::RequestVideoAd() {
  if (admob) admob->RequestRewardedVideo();
}

// The owner's path and type are saved as text now, because they can no longer be asked for once it
// is gone. A null owner gets an empty name.
void AdsManager::storeReward(const bl::Component* owner, std::function<void()> onSuccess) {
  onVideoSuccessEvent = RewardAction(owner, owner ? owner->object().path() + ":" + owner->typeName() : "",
                                     std::move(onSuccess));
}

// Tries the first network, then the second, and only then the toast together with a new load. With
// showToast false and no ad ready, nothing is shown or reloaded, yet the action stays stored.
void AdsManager::ShowRewardedVideoAd(const bl::Component* owner, std::function<void()> onSuccess,
                                     bool showToast) {
  // Stored before any show, so the action is in place however soon the reward arrives.
  storeReward(owner, std::move(onSuccess));
  if (admob && admob->IsVideoAdLoaded()) {
    // The receiver is this object, so that the reward reaches CallBackMethod and not the screen
    // that asked.
    admob->ShowVideoAd(&object());
  } else if (vantorAd && vantorAd->IsAdAvailable()) {
    vantorAd->ShowAd(&object(), true);
  } else if (showToast) {
    if (ShowToast* toast = object().getComponent<ShowToast>()) toast->showToastOnUiThread(kNoVideosToast);
    if (admob) admob->RequestRewardedVideo();
  }
  // Counts requests, not shows: it also goes up when no ad was available.
  ++videoAdCount;
}

void AdsManager::ShowVideoAd() {
  videoAdCount = 2;
  isRequestedRewardedVideo = false;
  // This form pays nothing of its own: an older request's action must not run on its reward.
  onVideoSuccessEvent = RewardAction();
  if (admob) admob->ShowVideoAd(&object());
}

// There is no second network and no toast here. If no ad is held, the format only logs, and the
// action waits until a reward takes it or another request replaces it.
void AdsManager::ShowAdmobRewardedInterstitial(const bl::Component* owner, std::function<void()> onSuccess) {
  storeReward(owner, std::move(onSuccess));
  if (admob) admob->ShowRewardedInter(&object());
}

void AdsManager::ShowVantorAd(bl::Ref<bl::Object> caller, bool isRewarded) {
  callSender = std::move(caller);
  // This form has no action, so the old one is cleared; a reward that comes back then only writes
  // a log line.
  onVideoSuccessEvent = RewardAction();
  if (vantorAd) vantorAd->ShowAd(&object(), isRewarded);
}

void AdsManager::ShowVantorAd(const bl::Component* owner, std::function<void()> onSuccess, bool isRewarded) {
  storeReward(owner, std::move(onSuccess));
  if (vantorAd) vantorAd->ShowAd(&object(), isRewarded);
}

bool AdsManager::IsVantorAdAvailabe() const {
  return vantorAd && vantorAd->IsAdAvailable();
}

// The argument is not read: the arrival of the message is itself the sign of success.
void AdsManager::CallBackMethod(bool) {
  if (!onVideoSuccessEvent.held()) {
    engine().log().info("reward received with no action stored: nothing to do");
    return;
  }
  // Owner and name are read before take() hands the action out.
  bool gone = onVideoSuccessEvent.ownerGone();
  std::string owner = onVideoSuccessEvent.ownerName();
  // Run from a local copy, so the action may itself ask for another rewarded ad: storing the new
  // action does not touch the one that is running.
  std::function<void()> action = onVideoSuccessEvent.take();
  if (gone) {
    engine().log().warning("the reward's action belonged to " + owner + ", which is gone: it is not run");
    return;
  }
  action();
}

void AdsManager::ShowAd() {
  // The manager is its own owner here, and the action does no more than log.
  ShowRewardedVideoAd(
      this, [this] { DummyCallback(); }, false);
  // The increment follows the reset, so starting from 1 the count goes 2, 3, 2, 3 and is not left
  // at 1.
  if (Constants::adCount == 3) Constants::adCount = 1;
  ++Constants::adCount;
}

void AdsManager::DummyCallback() {
  engine().log().info("ascsdcsd");
}

void AdsManager::RequestNativeAd() {
  if (admob) admob->RequestNativeAd();
}
void AdsManager::ShowNativeAd() {
  if (admob) admob->ShowNativeAd();
}
void AdsManager::DismissNativeAd() {
  if (admob) admob->DismissNativeAd();
}

void AdsManager::LogEvent(std::string eventName) {
  bl::ads::AdServices* services = bl::ads::AdServices::find(engine());
  if (!services) return;
  bl::ads::Analytics* analytics = &services->analytics();
  // The callback may run later on another thread, so it owns the event name and captures only the
  // analytics pointer, not this component. The status is ignored, and the event is logged whatever
  // it is.
  analytics->checkAndFixDependencies(
      [analytics, name = std::move(eventName)](bl::ads::DependencyStatus) { analytics->logEvent(name); });
}

// "CallBackMethod" must stay spelled as sendRewardMessage sends it, or rewards would not arrive.
// The shows that take a function or an object are not messages and are called directly.
void AdsManager::describe(bl::TypeBuilder<AdsManager>& t) {
  t.readout("isRequestedRewardedVideo", [](const AdsManager& c) { return c.isRequestedRewardedVideo; })
      .readout("isBannerFailed", [](const AdsManager& c) { return c.isBannerFailed; })
      .readout("isBannerLoaded", [](const AdsManager& c) { return c.isBannerLoaded; })
      .readout("videoAdCount", [](const AdsManager& c) { return c.videoAdCount; })
      .readout("rewardActionHeld", [](const AdsManager& c) { return c.onVideoSuccessEvent.held(); })
      .message("CallBackMethod", &AdsManager::CallBackMethod)
      .message("RequestBanner", &AdsManager::RequestBanner)
      .message("ShowBanner", &AdsManager::ShowBanner)
      .message("HideBanner", &AdsManager::HideBanner)
      .message("DestroyBanner", &AdsManager::DestroyBanner)
      .message("RequestAdmobInterstitial", &AdsManager::RequestAdmobInterstitial)
      .message("ShowAdmobInterstitial", &AdsManager::ShowAdmobInterstitial)
      .message("RequestVideoAd", &AdsManager::RequestVideoAd)
      .message("ShowVideoAd", &AdsManager::ShowVideoAd)
      .message("ShowAd", &AdsManager::ShowAd)
      .message("RequestNativeAd", &AdsManager::RequestNativeAd)
      .message("ShowNativeAd", &AdsManager::ShowNativeAd)
      .message("DismissNativeAd", &AdsManager::DismissNativeAd)
      .message("LogEvent", &AdsManager::LogEvent);
}

}  // namespace busline
