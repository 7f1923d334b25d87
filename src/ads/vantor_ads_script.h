#pragma once
// The second video network's wrapper on the "AdsManager" object: the fall-back
// for rewarded videos. A finished video sends the reward message; a skipped or
// failed one only writes a log line.
#include <string>

#include "platform/ads/video_ads.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class VantorAdsScript : public bl::Component {
 public:
  static constexpr int kRewardCredits = 250;
  static constexpr const char* kPlainPlacement = "video";

  std::string iosGameId;      // not used on this platform
  std::string androidGameId;  // the network's game id
  std::string zoneId;         // placement of rewarded videos
  bool enableTestMode = false;
  bl::Ref<bl::Object> callSender;

  void ShowAd(bl::Ref<bl::Object> sender, bool showRewardedVideo);
  bool IsAdAvailable() const;
  void HandleShowResult(bl::ads::ShowResult result);

  static void describe(bl::TypeBuilder<VantorAdsScript>& t);
  void onFirstFrame() override;

 private:
  bl::ads::VideoAds* sdk() const;
};

// Inert: stands where a rewarded button of the network would.
class VantorAdsRewardedButton : public bl::Component {
 public:
  std::string zoneId;
  int rewardQty = 250;

  void ShowAd() {}
  bool usesDefaultPlacement() const { return defaultPlacement_; }

  static void describe(bl::TypeBuilder<VantorAdsRewardedButton>& t);
  void onFirstFrame() override;

 private:
  bool defaultPlacement_ = false;
};

}  // namespace busline
