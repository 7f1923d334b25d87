#pragma once
// The inside mirror's picture: a small camera looking back down the bus draws
// into the render texture the mirror's glass shows. It draws only while the
// player looks from the driver's seat (the main camera at the bus's
// "DriverSeat"), and then only every few frames, so that a software renderer
// pays for it only there, and little.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace bl {
class Camera;
}

namespace busline {

class MirrorView : public bl::Component {
 public:
  int refreshEvery = 6;     // frames between two pictures (1: every frame)
  float seatRadius = 0.5f;  // m: the main camera this near the seat is the driver's view

  // True while the mirror camera draws this frame.
  bool drawing() const;

  void onFirstFrame() override;
  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<MirrorView>& t);

 private:
  bl::Ref<bl::Camera> camera_;
  bl::Ref<bl::Object> seat_;
  int framesToNext_ = 0;
};

}  // namespace busline
