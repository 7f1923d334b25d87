#pragma once
// The mobile-ads SDK as the game sees it: request configuration, initialisation,
// banner views, interstitials, rewarded ads, rewarded interstitials and native
// ads. Every event handler is called on the main thread at the start of a frame.
// The desktop build has a simulated SDK behind this (sim_mobile_ads.h); a phone
// build puts the real one here.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

namespace bl::ads {

struct AdRequest {
  std::vector<std::string> testDevices;  // extra test devices named on this request
  std::optional<bool> childDirected;     // unset: not said
};

struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
};

enum class AdSize { SmartBanner, Banner };
enum class AdPosition { Top, Bottom };

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

class BannerView {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const std::string&)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
  };
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
  Events events;
};

class InterstitialAd {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const std::string&)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
  };
  virtual ~InterstitialAd() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
  Events events;
};

class RewardedAd {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const std::string&)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string&)> failedToShow;
    std::function<void(const Reward&)> earnedReward;
    std::function<void()> closed;
  };
  virtual ~RewardedAd() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  Events events;
};

class RewardedInterstitialAd {
 public:
  struct Events {
    std::function<void()> failedToPresent;
    std::function<void()> presented;
    std::function<void()> dismissed;
    std::function<void()> paid;
  };
  virtual ~RewardedInterstitialAd() = default;
  virtual void show(std::function<void(const Reward&)> earnedReward) = 0;
  Events events;
};

// What a native ad shows; the game lays it out itself.
class NativeAd {
 public:
  // The objects the game shows each element with (impressions and clicks are counted on them).
  struct Views {
    std::string image, adChoices, icon, headline, body, advertiser, callToAction;
  };
  virtual ~NativeAd() = default;
  virtual std::vector<std::shared_ptr<Sprite>> imageTextures() const = 0;  // empty: no image
  virtual std::shared_ptr<Sprite> adChoicesLogoTexture() const = 0;
  virtual std::shared_ptr<Sprite> iconTexture() const = 0;
  virtual std::string headline() const = 0;
  virtual std::string body() const = 0;
  virtual std::string advertiser() const = 0;
  virtual std::string callToAction() const = 0;
  virtual void registerViews(const Views& views) = 0;
  virtual void destroy() = 0;
};

class NativeAdLoader {
 public:
  struct Events {
    std::function<void(std::shared_ptr<NativeAd>)> loaded;
    std::function<void(const std::string&)> failedToLoad;
  };
  virtual ~NativeAdLoader() = default;
  virtual void load(const AdRequest& request) = 0;
  Events events;
};

class MobileAds {
 public:
  virtual ~MobileAds() = default;
  virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;
  // `done` may be called off the main thread, as the real SDK does: move work to the main thread with
  // runOnMainThread.
  virtual void initialize(std::function<void(bool succeeded)> done) = 0;
  // Runs `action` on the main thread at the start of the next frame.
  virtual void runOnMainThread(std::function<void()> action) = 0;
  virtual bool initialized() const = 0;

  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
  // `done` gets the ad, or nullptr and an error text.
  virtual void loadRewardedInterstitial(
      const std::string& unitId, const AdRequest& request,
      std::function<void(std::shared_ptr<RewardedInterstitialAd>, const std::string& error)> done) = 0;
  virtual std::shared_ptr<NativeAdLoader> createNativeLoader(const std::string& unitId) = 0;

  // The emulator's test device name for requests.
  static constexpr const char* kSimulatorDevice = "SIMULATOR";
};

}  // namespace bl::ads
