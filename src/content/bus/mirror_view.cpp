/*
 * Switches the mirror's camera on for single frames. The first frame finds the camera and the
 * driver's seat; each later pass measures the main camera's distance from that seat and counts
 * down to the next picture.
 */
#include "content/bus/mirror_view.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace busline {

void MirrorView::onFirstFrame() {
  camera_ = object().getComponent<bl::Camera>();
  for (bl::Transform* t = transform().parent(); t && !seat_; t = t->parent()) {
    if (bl::Transform* seat = t->find("DriverSeat")) seat_ = &seat->object();
  }
}

bool MirrorView::drawing() const {
  return camera_ && camera_->enabled();
}

void MirrorView::afterEveryFrame() {
  bl::Camera* mirror = camera_.get();
  if (!mirror) return;
  const bl::Camera* main = bl::Camera::main(engine());
  const bool fromTheSeat =
      main && seat_ && length(main->transform().position() - seat_->transform().position()) < seatRadius;
  bool draw = false;
  // The && stops the countdown away from the seat. With refreshEvery 6 one frame in six draws;
  // std::max turns zero or less into every frame.
  if (fromTheSeat && --framesToNext_ <= 0) {
    draw = true;
    framesToNext_ = std::max(refreshEvery, 1);
  }
  // The picture stays in the texture between two drawings.
  if (mirror->enabled() != draw) mirror->setEnabled(draw);
}

void MirrorView::describe(bl::TypeBuilder<MirrorView>& t) {
  t.field("refreshEvery", &MirrorView::refreshEvery).field("seatRadius", &MirrorView::seatRadius);
}

}  // namespace busline
