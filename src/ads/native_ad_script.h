#pragma once
// Loads the first network's native ad and hands it to the scene's native-ad
// panel (AdmobNativeAd) when a screen asks to show it.
#include <memory>
#include <string>

#include "platform/ads/mobile_ads.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class AdmobNativeAd;

class NativeAdScript : public bl::Component {
 public:
  std::shared_ptr<bl::ads::NativeAd> adNative;
  bool isAdLoaded = false;
  bool canShow = false;
  std::string idNative;                  // the native ad unit
  bl::Ref<AdmobNativeAd> nativeAdPanel;  // the panel found at the last show

  void Init(std::string id) { idNative = std::move(id); }
  void LoadAd() { RequestNativeAd(); }
  void ShowAd();
  void DismissAd();
  bool IsAdLoaded() const { return isAdLoaded; }

  static void describe(bl::TypeBuilder<NativeAdScript>& t);

 private:
  void RequestNativeAd();
  std::shared_ptr<bl::ads::NativeAdLoader> loader_;
};

}  // namespace busline
