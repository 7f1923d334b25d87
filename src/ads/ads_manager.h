#pragma once
// The one facade through which every screen asks for ads and logs analytics
// events. It lives on the persistent "AdsManager" object with the two
// networks' wrappers and ShowToast; screens find it with findAdsManager().
#include <functional>
#include <string>

#include "ads/reward_action.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class AdMobScript;
class VantorAdsScript;

class AdsManager : public bl::Component {
 public:
  bl::Ref<AdMobScript> admob;
  bl::Ref<VantorAdsScript> vantorAd;
  bool isRequestedRewardedVideo = false;
  bool isBannerFailed = false;
  bool isBannerLoaded = false;
  int videoAdCount = 0;
  bl::Ref<bl::Object> callSender;
  RewardAction onVideoSuccessEvent;

  // Banner.
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void OnAdMobBannerFailed();
  void BannerLoaded() { isBannerLoaded = true; }

  // Interstitial.
  void RequestAdmobInterstitial();
  void ShowAdmobInterstitial();

  // Rewarded. `owner` is whoever supplied `onSuccess` (the action is dropped once it is gone);
  // null when the action outlives everything it touches.
  void RequestVideoAd();
  void ShowRewardedVideoAd(const bl::Component* owner, std::function<void()> onSuccess,
                           bool showToast = true);
  void ShowVideoAd();
  void ShowAdmobRewardedInterstitial(const bl::Component* owner, std::function<void()> onSuccess);
  void ShowVantorAd(bl::Ref<bl::Object> caller, bool isRewarded);
  void ShowVantorAd(const bl::Component* owner, std::function<void()> onSuccess, bool isRewarded);
  bool IsVantorAdAvailabe() const;
  void CallBackMethod(bool isSuccess);
  void ShowAd();
  void DummyCallback();

  // Native ad.
  void RequestNativeAd();
  void ShowNativeAd();
  void DismissNativeAd();

  // Analytics.
  void LogEvent(std::string eventName);

  static void describe(bl::TypeBuilder<AdsManager>& t);
  void onCreate() override;

 private:
  void storeReward(const bl::Component* owner, std::function<void()> onSuccess);
  void sceneLoaded(const std::string& name);
  long createdFrame_ = -1;
};

}  // namespace busline
