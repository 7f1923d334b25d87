#pragma once
// The first network's ad formats as the game uses them: each holds its ad unit,
// at most one ad of the SDK, and reloads on its own after a show. They are
// plain objects owned by AdMobScript; their SDK handlers do nothing once that
// component is gone.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/mobile_ads.h"
#include "platform/core/ref.h"

namespace bl {
class Component;
class Log;
class Object;
}  // namespace bl

namespace busline {

// What every format needs: the SDK, the log, and the component it lives for.
struct AdFormatContext {
  bl::ads::MobileAds* sdk = nullptr;
  bl::Log* log = nullptr;
  bl::Ref<bl::Component> owner;
  // A handler that runs only while the owner lives.
  std::function<void()> guard(std::function<void()> f) const;
};

class Banner {
 public:
  Banner(AdFormatContext context, std::string bannerID);
  void RequestBanner();
  void RequestSimpleBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  bool IsBannerLoaded() const { return isBannerLoaded; }
  bool hasView() const { return static_cast<bool>(bannerView); }

  std::string bannerID;
  std::shared_ptr<bl::ads::BannerView> bannerView;
  bool isBannerLoaded = false;

 private:
  void request(bl::ads::AdSize size);
  AdFormatContext context_;
  // Hidden before its view existed or loaded (a level started before the SDK was up): it stays hidden.
  bool hideWanted_ = false;
};

class Interstitial {
 public:
  Interstitial(AdFormatContext context, std::string interID);
  void RequestInterstitial();
  void ShowInterstitial();
  bool IsInterLoaded() const;

  std::shared_ptr<bl::ads::InterstitialAd> interstitial;
  std::string interID;

 private:
  AdFormatContext context_;
  // The one on screen: it is destroyed once it has closed, not when the next one is requested.
  std::shared_ptr<bl::ads::InterstitialAd> shown_;
};

class RewardedVideo {
 public:
  RewardedVideo(AdFormatContext context, std::string videoID);
  void RequestRewardedVideo();
  void ShowRewardedVideo();
  void ShowVideoAd(bl::Ref<bl::Object> sender);
  bool IsVideoAdLoaded() const;

  std::string videoID;
  std::shared_ptr<bl::ads::RewardedAd> rewardBasedVideo;
  bool isRewarded = false;
  bl::Ref<bl::Object> callSender;

 private:
  void HandleUserEarnedReward();
  AdFormatContext context_;
};

class RewardedInter {
 public:
  RewardedInter(AdFormatContext context, std::string rewardedInterID);
  void RequestRewardedInter();
  void ShowRewardedInter(bl::Ref<bl::Object> sender);
  bool IsAdLoaded() const { return static_cast<bool>(rewardedInter); }

  std::string rewardedInterID;
  std::shared_ptr<bl::ads::RewardedInterstitialAd> rewardedInter;
  bool isRewarded = false;
  bl::Ref<bl::Object> callSender;

 private:
  AdFormatContext context_;
  int requestNumber_ = 0;  // only the latest request's ad is held
};

// Sends the reward message to the object that asked for the show.
void sendRewardMessage(bl::Log& log, const bl::Ref<bl::Object>& receiver);

}  // namespace busline
