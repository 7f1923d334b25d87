#pragma once
// The developer panel of the AdsTest scene: buttons that drive the facade.
// The first six are the panel's own; the others reach the remaining
// operations so that the scene exercises every format.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class AdsManager;

class TestScript : public bl::Component {
 public:
  bl::Ref<AdsManager> adsManager;  // empty: the persistent one, made when there is none
  int rewardsReceived = 0;         // rewards paid to this panel's own requests

  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowVideAd();
  void ShowRewardedVideo();
  void ShowRewardedInterstitial();
  void ShowNativeAd();
  void DismissNativeAd();
  void LogTestEvent();
  void CopyTestText();

  static void describe(bl::TypeBuilder<TestScript>& t);
  void onCreate() override;
  void onFirstFrame() override;

 private:
  AdsManager* manager();
};

}  // namespace busline
