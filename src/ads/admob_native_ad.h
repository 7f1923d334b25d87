#pragma once
// The native-ad panel of a screen: fills its images and texts from the ad it
// is handed, on the next frame, tells the SDK which element shows what, and
// switches the visible panel on. An ad without an image leaves the image empty.
#include <memory>

#include "platform/ads/mobile_ads.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace busline {

class AdmobNativeAd : public bl::Component {
 public:
  std::shared_ptr<bl::ads::NativeAd> adNative;
  bool canShow = false;
  bl::Ref<bl::Object> nativeAdPanel;  // the visible panel
  bl::Ref<bl::RawImage> adChoices, adImage, adIcon;
  bl::Ref<bl::Text> adHeadline, adBodyText, adAdvertiser, adCallToAction;

  void SetupAd(std::shared_ptr<bl::ads::NativeAd> ad);
  void hidePanel();
  bool panelShown() const;

  static void describe(bl::TypeBuilder<AdmobNativeAd>& t);
  void everyFrame() override;

 private:
  void fill();
};

}  // namespace busline
