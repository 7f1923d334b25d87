/*
 * Draws house ads over the game: banners, kept by id, and one full-screen ad with a countdown and
 * a close button. Each ad gets an overlay canvas of its own, so taking it down means destroying
 * that one root object. The caller drives the timing: it shows the full-screen ad, passes the
 * seconds left to setCountdown and calls hideFullScreen at the end.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>

#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/device/overlay_widgets.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl::ads {

namespace {

const Color kInk{0.15f, 0.2f, 0.28f, 1};
const Color kAccent{0.96f, 0.62f, 0.1f, 1};
const Color kPaper{0.98f, 0.97f, 0.93f, 1};

}  // namespace

AdOverlay::~AdOverlay() = default;

void AdOverlay::showBanner(int id, AdPosition position, AdSize size, const HouseAd& ad) {
  // An id has one banner at most, so showing it again replaces the old one.
  removeBanner(id);
  Object* root = makeOverlayCanvas(engine_, "Ad Banner", kBannerSortOrder);
  // Used for both anchors and the pivot, so the strip lies flush with the top (1) or bottom (0)
  // edge.
  float y = position == AdPosition::Top ? 1.0f : 0.0f;
  // A smart banner spans the screen's width; the standard one is 320 x 50 points.
  bool smart = size == AdSize::SmartBanner;
  // The standard banner's 320 x 50 points become 640 x 100 canvas units. The smart one has its
  // anchors at 0 and 1, so a width of 0 means the full span.
  WidgetPlace strip{
      {smart ? 0.0f : 0.5f, y}, {smart ? 1.0f : 0.5f, y}, {0.5f, y}, {0, 0}, {smart ? 0.0f : 640.0f, 100}};
  Image* panel = addPanel(*root, "Banner", strip, kPaper);
  panel->raycastTarget = true;  // a tap on the banner is the banner's
  addPanel(panel->object(), "Banner Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {84, 84}},
           Color::white(), overlaySprite(engine_, ad.iconSprite));
  addLabel(panel->object(), "Banner Headline", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-340, 0}},
           ad.headline, 38, kInk, TextAnchor::MiddleLeft);
  Image* cta =
      addPanel(panel->object(), "Banner Call", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {220, 70}},
               kAccent, overlaySprite(engine_, "button"));
  cta->type = ImageType::Sliced;
  cta->preserveAspect = false;
  addLabel(cta->object(), "Banner Call Label", fillParent(), ad.callToAction, 28, Color::white());
  addLabel(panel->object(), "Banner Tag", {{0, 1}, {0, 1}, {0, 1}, {104, -4}, {60, 26}}, "Ad", 20, kAccent,
           TextAnchor::UpperLeft);
  banners_[id] = root;
}

void AdOverlay::removeBanner(int id) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  // The object may already be gone; the entry is erased either way.
  if (Object* o = it->second.get()) engine_.destroy(o);
  banners_.erase(it);
}

void AdOverlay::showFullScreen(const std::string& kind, const std::string& countdownLabel, const HouseAd& ad,
                               std::function<void()> closeClicked) {
  // There is one full-screen ad at a time, so an earlier one is taken down first.
  hideFullScreen();
  Object* root = makeOverlayCanvas(engine_, "Ad Overlay", kFullScreenSortOrder);
  fullScreen_ = root;
  // The backdrop is a raycast target over the whole screen: nothing below gets a tap.
  Image* backdrop = addPanel(*root, "Backdrop", fillParent(), Color{0.08f, 0.1f, 0.14f, 0.97f});
  addPanel(backdrop->object(), "Artwork", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1000, 640}},
           Color::white(), overlaySprite(engine_, ad.imageSprite));
  addLabel(backdrop->object(), "Headline", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-400, 80}}, ad.headline, 60,
           Color::white());
  addLabel(backdrop->object(), "Body", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {-400, 70}}, ad.body, 36,
           Color{0.85f, 0.88f, 0.93f, 1});
  addLabel(backdrop->object(), "Kind", {{0, 1}, {0, 1}, {0, 1}, {30, -30}, {300, 50}}, kind, 32, kAccent,
           TextAnchor::UpperLeft);
  countdown_ = addLabel(backdrop->object(), "Countdown", {{0, 0}, {0, 0}, {0, 0}, {30, 30}, {600, 60}}, "",
                        34, Color::white(), TextAnchor::LowerLeft);
  countdownLabel_ = countdownLabel;
  // Forgets the last ad's text. Otherwise a first countdown text equal to it would count as
  // unchanged, and the new label would stay blank.
  countdownText_.clear();
  Button* close = addButton(backdrop->object(), "Close", {{1, 1}, {1, 1}, {1, 1}, {-30, -30}, {200, 80}},
                            "Close", Color{0.3f, 0.33f, 0.4f, 1});
  // The button is there from the start and does no more than call closeClicked. Whether a tap
  // during the countdown counts, and when the ad is hidden, is for the caller to decide.
  close->onClick().add(root, std::move(closeClicked));
  Image* cta = addPanel(backdrop->object(), "Call", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {440, 90}},
                        kAccent, overlaySprite(engine_, "button"));
  cta->type = ImageType::Sliced;
  cta->preserveAspect = false;
  addLabel(cta->object(), "Call Label", fillParent(), ad.callToAction, 38, Color::white());
}

// Can be called at any time: with no full-screen ad up there is no label, and it returns.
void AdOverlay::setCountdown(double secondsLeft) {
  Text* text = countdown_.get();
  if (!text) return;
  // Rounds up, so 4.2 seconds left shows as 5 s, and the closing text appears only once the time
  // has run out.
  std::string wanted = secondsLeft > 0 ? countdownLabel_ + " " +
                                             std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s"
                                       : "You can close the ad";
  // The label is set only when the wording changes, about once a second, even if this is called
  // every frame.
  if (wanted != countdownText_) {
    countdownText_ = wanted;
    text->setText(wanted);
  }
}

void AdOverlay::hideFullScreen() {
  if (Object* o = fullScreen_.get()) engine_.destroy(o);
  fullScreen_ = nullptr;
  // Cleared with the overlay, so a late setCountdown does not touch the old label.
  countdown_ = nullptr;
}

}  // namespace bl::ads
