/*
 * Copies a native ad's pictures and texts into the elements of a panel. SetupAd only stores the ad
 * and raises canShow; everyFrame lowers the flag again and calls fill, so the elements are written
 * once per ad. An element that is not set is skipped.
 */
#include "ads/admob_native_ad.h"

#include "platform/core/object.h"
#include "platform/ui/sprite.h"

namespace busline {

namespace {

// Without a sprite the rectangle goes back to the full 0 to 1 range, so no crop from an earlier ad
// remains.
void showSprite(bl::RawImage* image, const std::shared_ptr<bl::Sprite>& sprite) {
  if (!image) return;
  image->texture = sprite ? sprite->texture : nullptr;
  image->uvRect = sprite ? sprite->uv() : bl::Rect{0, 0, 1, 1};
  // Without a picture the element stays empty rather than a white block.
  image->setEnabled(sprite != nullptr);
}

void showText(bl::Text* text, const std::string& value) {
  if (text) text->setText(value);
}

// An unset element gives an empty name, so the other names keep their positions in the
// registerViews call.
std::string objectName(const bl::Component* c) {
  return c ? c->object().name() : "";
}

}  // namespace

// A second ad handed over before the next frame replaces the first, which is then never filled in.
// A null ad leaves the panel as it was.
void AdmobNativeAd::SetupAd(std::shared_ptr<bl::ads::NativeAd> ad) {
  adNative = std::move(ad);
  canShow = true;
}

// Leaves canShow alone: an ad still waiting for its frame will switch the panel on again.
void AdmobNativeAd::hidePanel() {
  if (bl::Object* panel = nativeAdPanel.get()) panel->setActive(false);
}

bool AdmobNativeAd::panelShown() const {
  bl::Object* panel = nativeAdPanel.get();
  return panel && panel->activeSelf();
}

void AdmobNativeAd::everyFrame() {
  if (!canShow) return;
  canShow = false;
  if (adNative) fill();
}

void AdmobNativeAd::fill() {
  // Only the first picture is used; an empty list becomes a null sprite, which hides the image.
  std::vector<std::shared_ptr<bl::Sprite>> images = adNative->imageTextures();
  showSprite(adImage.get(), images.empty() ? nullptr : images.front());
  showSprite(adChoices.get(), adNative->adChoicesLogoTexture());
  showSprite(adIcon.get(), adNative->iconTexture());
  showText(adHeadline.get(), adNative->headline());
  showText(adBodyText.get(), adNative->body());
  showText(adAdvertiser.get(), adNative->advertiser());
  showText(adCallToAction.get(), adNative->callToAction());
  // The elements are registered once they are filled and before the panel becomes visible.
  adNative->registerViews({objectName(adImage.get()), objectName(adChoices.get()), objectName(adIcon.get()),
                           objectName(adHeadline.get()), objectName(adBodyText.get()),
                           objectName(adAdvertiser.get()), objectName(adCallToAction.get())});
  if (bl::Object* panel = nativeAdPanel.get()) panel->setActive(true);
}

void AdmobNativeAd::describe(bl::TypeBuilder<AdmobNativeAd>& t) {
  t.field("nativeAdPanel", &AdmobNativeAd::nativeAdPanel)
      .field("adChoices", &AdmobNativeAd::adChoices)
      .field("adImage", &AdmobNativeAd::adImage)
      .field("adIcon", &AdmobNativeAd::adIcon)
      .field("adHeadline", &AdmobNativeAd::adHeadline)
      .field("adBodyText", &AdmobNativeAd::adBodyText)
      .field("adAdvertiser", &AdmobNativeAd::adAdvertiser)
      .field("adCallToAction", &AdmobNativeAd::adCallToAction)
      .readout("panelShown", [](const AdmobNativeAd& c) { return c.panelShown(); })
      .readout("headline",
               [](const AdmobNativeAd& c) { return c.adHeadline ? c.adHeadline->text() : std::string(); })
      .readout("hasImage", [](const AdmobNativeAd& c) {
        return c.adImage && c.adImage->enabled() && c.adImage->texture;
      });
}

}  // namespace busline
