/*
 * Keeps one native ad in hand and passes it to the scene's panel on request. Loading is
 * asynchronous: RequestNativeAd starts it, and the loader's callback stores the ad and raises
 * isAdLoaded, which ShowAd reads. An ad that arrives is not shown by itself; ShowAd has to be
 * called again.
 */
#include "ads/native_ad_script.h"

#include "ads/admob_native_ad.h"
#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"

namespace busline {

void NativeAdScript::RequestNativeAd() {
  bl::ads::AdServices* services = bl::ads::AdServices::find(engine());
  if (!services || idNative.empty()) return;
  loader_ = services->mobileAds().createNativeLoader(idNative);
  // The callback may outlive this component, so it holds a handle and gives up when that has
  // become null.
  bl::Ref<NativeAdScript> self(this);
  loader_->events.loaded = [self](std::shared_ptr<bl::ads::NativeAd> ad) {
    NativeAdScript* me = self.get();
    if (!me) return;
    me->adNative = std::move(ad);
    me->isAdLoaded = true;
  };
  bl::ads::AdRequest request;
  request.testDevices = {bl::ads::MobileAds::kSimulatorDevice};
  request.childDirected = false;
  loader_->load(request);
}

void NativeAdScript::ShowAd() {
  // The panel's component stays on; what is switched off and on is the visible panel under it.
  AdmobNativeAd* panel = engine().findObjectOfType<AdmobNativeAd>(true);
  nativeAdPanel = panel;
  if (!panel) return;
  if (!isAdLoaded) {
    panel->hidePanel();
    RequestNativeAd();
    return;
  }
  // Each ad is shown once: a second ShowAd before another has loaded hides the panel and requests
  // one. The ad itself stays in adNative for DismissAd to destroy.
  isAdLoaded = false;
  panel->SetupAd(adNative);
  canShow = true;
}

void NativeAdScript::DismissAd() {
  isAdLoaded = false;
  if (AdmobNativeAd* panel = nativeAdPanel.get()) panel->hidePanel();
  if (adNative) {
    adNative->destroy();
    adNative.reset();
  }
  RequestNativeAd();
}

void NativeAdScript::describe(bl::TypeBuilder<NativeAdScript>& t) {
  t.field("idNative", &NativeAdScript::idNative)
      .readout("isAdLoaded", [](const NativeAdScript& c) { return c.isAdLoaded; })
      .readout("canShow", [](const NativeAdScript& c) { return c.canShow; })
      .message("LoadAd", &NativeAdScript::LoadAd)
      .message("ShowAd", &NativeAdScript::ShowAd)
      .message("DismissAd", &NativeAdScript::DismissAd);
}

}  // namespace busline
