/*
 * Dims a flare by its distance to the main camera: the first frame finds the flare and stores its
 * brightness, and later frames scale that stored value.
 */
#include "props/lens_flare_fixed_distance.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace busline {

void LensFlareFixedDistance::describe(bl::TypeBuilder<LensFlareFixedDistance>& t) {
  t.field("Flare", &LensFlareFixedDistance::Flare).readout("Size", [](const LensFlareFixedDistance& c) {
    return c.size_;
  });
}

void LensFlareFixedDistance::onFirstFrame() {
  if (!Flare) Flare = object().getComponent<bl::LensFlare>();
  if (!Flare) {
    engine().log().warning("No LensFlare on " + object().name() + ", destroying.");
    engine().destroy(this);
    return;
  }
  // Read once, before everyFrame overwrites it; scaling the current value instead would compound
  // the change every frame.
  size_ = Flare->brightness;
  ready_ = true;
}

void LensFlareFixedDistance::everyFrame() {
  if (!ready_ || !Flare) return;
  bl::Camera* camera = bl::Camera::main(engine());
  if (!camera) return;
  const float distance = bl::distance(transform().position(), camera->transform().position());
  // At 4 m the flare has half its stored brightness, at 100 m a tenth; the floor of 0.01 m caps it
  // at ten times and avoids dividing by zero.
  Flare->brightness = size_ / std::sqrt(std::max(distance, kNearestDistance));
}

}  // namespace busline
