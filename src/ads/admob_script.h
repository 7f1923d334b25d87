#pragma once
// The first network's wrapper on the "AdsManager" object: sets the test
// device, starts the SDK and, once it has started, loads every format once;
// afterwards each format reloads by itself.
#include <memory>
#include <string>

#include "ads/admob_formats.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class NativeAdScript;

class AdMobScript : public bl::Component {
 public:
  std::string appID;  // the network's application id; the SDK reads it from the build, not from here
  std::string bannerID, interID, nativeAdID, videoID, rewardedInterID;  // ad units
  std::string testDeviceID;  // 32 hexadecimal digits: this device gets test ads
  std::unique_ptr<Banner> banner;
  std::unique_ptr<Interstitial> interstitial;
  std::unique_ptr<RewardedVideo> rewardedVideo;
  std::unique_ptr<RewardedInter> rewardedInter;
  bl::Ref<NativeAdScript> nativeAd;
  bool bannerFailedAtFirst = false;
  bl::Ref<bl::Object> callSender;

  AdMobScript();
  ~AdMobScript() override;

  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  bool IsBannerLoaded() const;
  void RequestInterstitial();
  void ShowInterstitial();
  bool IsInterLoaded() const;
  void RequestNativeAd();
  void ShowNativeAd();
  void DismissNativeAd();
  void RequestRewardedVideo();
  void ShowRewardedVideo();
  void ShowVideoAd(bl::Ref<bl::Object> sender);
  bool IsVideoAdLoaded() const;
  void RequestRewardedInter();
  void ShowRewardedInter(bl::Ref<bl::Object> sender);
  bool IsAdLoaded() const;
  // The SDK has finished starting and the first loads were asked for.
  bool started() const { return started_; }

  static void describe(bl::TypeBuilder<AdMobScript>& t);
  void onFirstFrame() override;

 private:
  bool started_ = false;
  bool bannerHideWanted_ = false;  // HideBanner came before the banner existed
};

}  // namespace busline
