/*
 * Creates one square render texture, shares it between the camera and the displays, then switches
 * the camera with the displays' visibility. The sharing happens once in onCreate, so pictureSize
 * and displays must be set by then; everyFrame only follows visibility.
 */
#include "vehicle/addons/mini_map_view.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

namespace {
constexpr int kSmallestPicture = 16, kLargestPicture = 1024;  // pixels
}  // namespace

void MiniMapView::onCreate() {
  camera_ = object().getComponent<bl::Camera>();
  if (!camera_) {
    engine().log().error("MiniMapView on '" + object().path() + "': no Camera on the object to draw the map");
    // camera_ stays null, which turns everyFrame into a no-op.
    return;
  }
  // A size of 0 becomes 16 and 2000 becomes 1024, so the texture is never created with an empty
  // side.
  const int size = std::clamp(pictureSize, kSmallestPicture, kLargestPicture);
  picture_ = bl::Texture::createRenderTexture(size, size);
  camera_->targetTexture = picture_;
  for (const auto& display : displays) {
    if (display) display->texture = picture_;
  }
  camera_->setEnabled(anyDisplayShown());
}

// Null entries count as hidden, and an empty list gives false, which keeps the camera off.
bool MiniMapView::anyDisplayShown() const {
  return std::any_of(displays.begin(), displays.end(),
                     [](const bl::Ref<bl::RawImage>& d) { return d && d->isActiveAndEnabled(); });
}

void MiniMapView::everyFrame() {
  if (!camera_) return;
  const bool shown = anyDisplayShown();
  // Touches the camera only when the visibility has changed.
  if (camera_->enabled() != shown) camera_->setEnabled(shown);
}

void MiniMapView::describe(bl::TypeBuilder<MiniMapView>& t) {
  t.field("pictureSize", &MiniMapView::pictureSize);
  t.field("displays", &MiniMapView::displays);
}

}  // namespace busline
