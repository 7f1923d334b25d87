#pragma once
// The mini-map's picture: the camera on this object draws into a small
// texture of its own that the map images on the HUD show. The camera draws
// only while one of those images is on screen, so a level without a map
// pays nothing for it.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/raw_image.h"

namespace busline {

class MiniMapView : public bl::Component {
 public:
  int pictureSize = 256;  // pixels on each side, 16..1024
  std::vector<bl::Ref<bl::RawImage>> displays;

  const std::shared_ptr<bl::Texture>& picture() const { return picture_; }

  void onCreate() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<MiniMapView>& t);

 private:
  bool anyDisplayShown() const;

  std::shared_ptr<bl::Texture> picture_;
  bl::Ref<bl::Camera> camera_;
};

}  // namespace busline
