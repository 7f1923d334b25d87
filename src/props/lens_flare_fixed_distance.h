#pragma once
// Keeps a lens flare from swamping the view up close: its brightness falls
// with the square root of the distance to the main camera.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/render/lens_flare.h"

namespace busline {

class LensFlareFixedDistance : public bl::Component {
 public:
  // Closer than this the flare shines as if it were this far: the camera may sit on the object.
  static constexpr float kNearestDistance = 0.01f;  // m

  bl::Ref<bl::LensFlare> Flare;  // empty: the object's own

  float startBrightness() const { return size_; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<LensFlareFixedDistance>& t);

 private:
  float size_ = 0;  // the flare's brightness at 1 m
  bool ready_ = false;
};

}  // namespace busline
