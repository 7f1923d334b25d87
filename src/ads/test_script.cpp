/*
 * Turns each button message of the ads test panel into one call on AdsManager. The handlers get it
 * through manager(), which looks it up again when the handle is empty, and they do nothing when
 * there is none. Requests that pass a reward callback count their payouts in rewardsReceived.
 */
#include "ads/test_script.h"

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "ads/show_toast.h"
#include "platform/core/engine.h"

namespace busline {

void TestScript::onCreate() {
  // The panel's scene is started on its own: it brings the persistent manager the main menu would make.
  if (!adsManager) adsManager = ensureAdsManager(engine());
}

// Only finds a manager, whereas onCreate also makes one. An empty handle is looked up again on
// each call, so the panel can pick up a manager that appears later.
AdsManager* TestScript::manager() {
  if (!adsManager) adsManager = findAdsManager(engine());
  return adsManager.get();
}

void TestScript::onFirstFrame() {
  if (AdsManager* m = manager()) m->RequestBanner();
}

void TestScript::LoadBanner() {
  if (AdsManager* m = manager()) m->RequestBanner();
}
void TestScript::ShowBanner() {
  if (AdsManager* m = manager()) m->ShowBanner();
}
void TestScript::HideBanner() {
  if (AdsManager* m = manager()) m->HideBanner();
}
void TestScript::LoadInterstitial() {
  if (AdsManager* m = manager()) m->RequestAdmobInterstitial();
}
void TestScript::ShowInterstitial() {
  if (AdsManager* m = manager()) m->ShowAdmobInterstitial();
}
void TestScript::ShowVideAd() {
  // The panel's object goes along as the sender. No callback is passed, so this method does not
  // itself raise rewardsReceived as the two reward requests below do.
  if (AdsManager* m = manager()) m->ShowVantorAd(bl::Ref<bl::Object>(&object()), true);
}
void TestScript::ShowRewardedVideo() {
  // The lambda captures a bare this, which would dangle if it ran after the panel was destroyed.
  // The panel is therefore passed beside it as the owner of the request.
  if (AdsManager* m = manager()) m->ShowRewardedVideoAd(this, [this] { ++rewardsReceived; });
}
void TestScript::ShowRewardedInterstitial() {
  if (AdsManager* m = manager()) m->ShowAdmobRewardedInterstitial(this, [this] { ++rewardsReceived; });
}
void TestScript::ShowNativeAd() {
  if (AdsManager* m = manager()) m->ShowNativeAd();
}
void TestScript::DismissNativeAd() {
  if (AdsManager* m = manager()) m->DismissNativeAd();
}
void TestScript::LogTestEvent() {
  if (AdsManager* m = manager()) m->LogEvent("AdsTest");
}
void TestScript::CopyTestText() {
  if (AdsManager* m = manager()) {
    // The toast component is looked for on the manager's object, not on the panel's; without one
    // nothing is copied.
    if (ShowToast* toast = m->object().getComponent<ShowToast>()) toast->CopyToClipBoard("busline-ads-test");
  }
}

void TestScript::describe(bl::TypeBuilder<TestScript>& t) {
  t.field("adsManager", &TestScript::adsManager)
      .readout("rewardsReceived", [](const TestScript& c) { return c.rewardsReceived; })
      .message("LoadBanner", &TestScript::LoadBanner)
      .message("ShowBanner", &TestScript::ShowBanner)
      .message("HideBanner", &TestScript::HideBanner)
      .message("LoadInterstitial", &TestScript::LoadInterstitial)
      .message("ShowInterstitial", &TestScript::ShowInterstitial)
      .message("ShowVideAd", &TestScript::ShowVideAd)
      .message("ShowRewardedVideo", &TestScript::ShowRewardedVideo)
      .message("ShowRewardedInterstitial", &TestScript::ShowRewardedInterstitial)
      .message("ShowNativeAd", &TestScript::ShowNativeAd)
      .message("DismissNativeAd", &TestScript::DismissNativeAd)
      .message("LogTestEvent", &TestScript::LogTestEvent)
      .message("CopyTestText", &TestScript::CopyTestText);
}

}  // namespace busline
