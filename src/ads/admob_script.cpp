/*
 * Forwards ad calls to the format objects and to the native ad script on the same object. The
 * formats are created in onFirstFrame, and only when the SDK is found; before that, or without the
 * SDK, requests and shows do nothing and the loaded queries answer false. The first loads wait
 * until the SDK reports its start and the main thread has picked that up. Of the calls made too
 * early, only the wish to hide the banner is remembered.
 */
#include "ads/admob_script.h"

#include "ads/native_ad_script.h"
#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"

namespace busline {

AdMobScript::AdMobScript() = default;
AdMobScript::~AdMobScript() = default;

void AdMobScript::onFirstFrame() {
  bl::ads::AdServices* services = bl::ads::AdServices::find(engine());
  // Without the services the function stops here, so the format pointers stay null and later calls
  // fall through their null checks.
  if (!services) {
    engine().log().error("AdMobScript on '" + object().path() + "': this build has no mobile-ads SDK");
    return;
  }
  bl::ads::MobileAds& sdk = services->mobileAds();
  // Set before the SDK starts, so that the first requests are already covered by it.
  sdk.setRequestConfiguration({{testDeviceID}});
  // Each format keeps its own copy. The reference to this component is what silences their
  // handlers later; the SDK and log are plain pointers and must outlive the formats.
  AdFormatContext context{&sdk, &engine().log(), bl::Ref<bl::Component>(this)};
  banner = std::make_unique<Banner>(context, bannerID);
  // A level started on its own hides the banner before this first frame: the wish carries over.
  if (bannerHideWanted_) banner->HideBanner();
  interstitial = std::make_unique<Interstitial>(context, interID);
  rewardedVideo = std::make_unique<RewardedVideo>(context, videoID);
  rewardedInter = std::make_unique<RewardedInter>(context, rewardedInterID);
  nativeAd = object().getComponent<NativeAdScript>();
  // The ad unit is handed over now, but LoadAd waits for the SDK's start like the other loads.
  if (nativeAd) nativeAd->Init(nativeAdID);
  // A reference, not a plain this, because the component may be destroyed before the SDK has
  // finished starting.
  bl::Ref<AdMobScript> self(this);
  bl::ads::MobileAds* sdkPointer = &sdk;
  // The completion may come from the SDK's own thread: the loads go to the main thread.
  sdk.initialize([self, sdkPointer](bool) {
    // The completion's result is not looked at: the loads are requested whatever it says.
    sdkPointer->runOnMainThread([self] {
      AdMobScript* me = self.get();
      // Tested inside the posted task, since the component could still go between the completion
      // and the main thread's turn.
      if (!me) return;
      me->started_ = true;
      me->RequestBanner();
      me->RequestInterstitial();
      me->RequestRewardedVideo();
      me->RequestRewardedInter();
      me->RequestNativeAd();
    });
  });
}

void AdMobScript::RequestBanner() {
  if (banner) banner->RequestBanner();
}
void AdMobScript::ShowBanner() {
  // Clears the early wish, so HideBanner followed by ShowBanner before the first frame leaves the
  // banner visible.
  bannerHideWanted_ = false;
  if (banner) banner->ShowBanner();
}
void AdMobScript::HideBanner() {
  // Matters only until onFirstFrame has read it; from then on the Banner's own flag decides.
  bannerHideWanted_ = true;
  if (banner) banner->HideBanner();
}
void AdMobScript::DestroyBanner() {
  if (banner) banner->DestroyBanner();
}
bool AdMobScript::IsBannerLoaded() const {
  return banner && banner->IsBannerLoaded();
}
void AdMobScript::RequestInterstitial() {
  if (interstitial) interstitial->RequestInterstitial();
}
void AdMobScript::ShowInterstitial() {
  // An ad that is not ready is handled by the format, which logs it and shows nothing.
  if (interstitial) interstitial->ShowInterstitial();
}
bool AdMobScript::IsInterLoaded() const {
  return interstitial && interstitial->IsInterLoaded();
}
void AdMobScript::RequestNativeAd() {
  if (nativeAd) nativeAd->LoadAd();
}
void AdMobScript::ShowNativeAd() {
  if (nativeAd) nativeAd->ShowAd();
}
void AdMobScript::DismissNativeAd() {
  if (nativeAd) nativeAd->DismissAd();
}
void AdMobScript::RequestRewardedVideo() {
  if (rewardedVideo) rewardedVideo->RequestRewardedVideo();
}
void AdMobScript::ShowRewardedVideo() {
  if (rewardedVideo) rewardedVideo->ShowRewardedVideo();
}
void AdMobScript::ShowVideoAd(bl::Ref<bl::Object> sender) {
  // The reward message goes to the format's own copy of the sender, not to this one.
  callSender = sender;
  if (rewardedVideo) rewardedVideo->ShowVideoAd(sender);
}
bool AdMobScript::IsVideoAdLoaded() const {
  return rewardedVideo && rewardedVideo->IsVideoAdLoaded();
}
void AdMobScript::RequestRewardedInter() {
  if (rewardedInter) rewardedInter->RequestRewardedInter();
}
void AdMobScript::ShowRewardedInter(bl::Ref<bl::Object> sender) {
  callSender = sender;
  if (rewardedInter) rewardedInter->ShowRewardedInter(sender);
}
bool AdMobScript::IsAdLoaded() const {
  // Holding an ad is enough here, because the format stores one only after its load has succeeded.
  return rewardedInter && rewardedInter->IsAdLoaded();
}

// The messages listed here take no argument. ShowVideoAd and ShowRewardedInter need a sender, so
// they are not among them and have to be called directly.
void AdMobScript::describe(bl::TypeBuilder<AdMobScript>& t) {
  t.field("appID", &AdMobScript::appID)
      .field("bannerID", &AdMobScript::bannerID)
      .field("interID", &AdMobScript::interID)
      .field("nativeAdID", &AdMobScript::nativeAdID)
      .field("videoID", &AdMobScript::videoID)
      .field("rewardedInterID", &AdMobScript::rewardedInterID)
      .field("testDeviceID", &AdMobScript::testDeviceID)
      .readout("started", [](const AdMobScript& c) { return c.started(); })
      .readout("isInterLoaded", [](const AdMobScript& c) { return c.IsInterLoaded(); })
      .readout("isVideoAdLoaded", [](const AdMobScript& c) { return c.IsVideoAdLoaded(); })
      .readout("isRewardedInterLoaded", [](const AdMobScript& c) { return c.IsAdLoaded(); })
      .readout("hasBannerView", [](const AdMobScript& c) { return c.banner && c.banner->hasView(); })
      .message("RequestBanner", &AdMobScript::RequestBanner)
      .message("ShowBanner", &AdMobScript::ShowBanner)
      .message("HideBanner", &AdMobScript::HideBanner)
      .message("DestroyBanner", &AdMobScript::DestroyBanner)
      .message("RequestInterstitial", &AdMobScript::RequestInterstitial)
      .message("ShowInterstitial", &AdMobScript::ShowInterstitial)
      .message("RequestRewardedVideo", &AdMobScript::RequestRewardedVideo)
      .message("ShowRewardedVideo", &AdMobScript::ShowRewardedVideo)
      .message("RequestRewardedInter", &AdMobScript::RequestRewardedInter)
      .message("RequestNativeAd", &AdMobScript::RequestNativeAd)
      .message("ShowNativeAd", &AdMobScript::ShowNativeAd)
      .message("DismissNativeAd", &AdMobScript::DismissNativeAd);
}

}  // namespace busline
