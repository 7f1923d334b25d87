#pragma once
// Shown ads on screen, above the game's UI: banner strips, one full-screen ad
// (interstitial or video) with its artwork, countdown and close button, which
// covers the whole screen and so takes every tap until it closes.
#include <functional>
#include <map>
#include <string>

#include "platform/ads/house_ads.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/ref.h"

namespace bl {
class Engine;
class Object;
class Text;
}  // namespace bl

namespace bl::ads {

class AdOverlay {
 public:
  static constexpr int kBannerSortOrder = 30000;
  static constexpr int kFullScreenSortOrder = 31000;  // toasts stay above it

  explicit AdOverlay(Engine& engine) : engine_(engine) {}
  ~AdOverlay();

  void showBanner(int id, AdPosition position, AdSize size, const HouseAd& ad);
  void removeBanner(int id);
  int visibleBanners() const { return static_cast<int>(banners_.size()); }

  // `kind` is what the player is told ("Ad", "Video ad"); the countdown reads "LABEL 3 s".
  void showFullScreen(const std::string& kind, const std::string& countdownLabel, const HouseAd& ad,
                      std::function<void()> closeClicked);
  void setCountdown(double secondsLeft);
  void hideFullScreen();
  bool fullScreenShown() const { return static_cast<bool>(fullScreen_); }

 private:
  Engine& engine_;
  std::map<int, Ref<Object>> banners_;
  Ref<Object> fullScreen_;
  Ref<Text> countdown_;
  std::string countdownLabel_;
  std::string countdownText_;
};

}  // namespace bl::ads
