/*
 * Turns key and axis state into a DriveInput each frame and hands it to one CarControl, the driven
 * bus. selectBus moves that role between the children of `buses`, parking the previous bus. The
 * camera follows in the after-frame step, so it works from the pose the bus has by then. Until a
 * bus has been selected, both per-frame steps do nothing.
 */
#include "vehicle/drive_test_keyboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "state/saved_progress.h"
#include "vehicle/car_control.h"

namespace busline {

namespace {

constexpr int kSelectableBuses = 6;
constexpr float kCameraAimHeight = 1.8f;  // m above the bus's origin

}  // namespace

void DriveTestKeyboard::onFirstFrame() {
  if (!buses) {
    engine().log().error("DriveTestKeyboard on '" + object().path() + "': 'buses' is not set");
    return;
  }
  selectBus(SavedProgress(engine()).car());
}

void DriveTestKeyboard::selectBus(int index) {
  if (!buses) return;
  const int count = buses->transform().childCount();
  if (index < 0 || index >= count) {
    engine().log().warning("DriveTestKeyboard: there is no bus " + std::to_string(index) + " under '" +
                           buses->path() + "' (" + std::to_string(count) + " buses); driving bus 0");
    index = 0;
  }
  bl::Object& bus = buses->transform().child(index)->object();
  auto* next = bus.getComponent<CarControl>();
  if (!next) {
    engine().log().error("DriveTestKeyboard: '" + bus.path() + "' has no CarControl");
    return;
  }
  // The bus left behind holds still on its handbrake.
  if (CarControl* previous = car(); previous && previous != next) previous->applyInput({0, 0, true});
  // Has to be read before driven_ is overwritten. The first selection puts the camera straight in
  // place (blend 1); later ones let it glide over to the new bus.
  const bool first = driven_ < 0;
  driven_ = index;
  car_ = next;
  if (!bus.activeSelf()) bus.setActive(true);
  bus.sendMessage("EnableSounds");
  if (first) placeCamera(1);
}

CarControl* DriveTestKeyboard::car() const {
  return car_.get();
}

void DriveTestKeyboard::everyFrame() {
  bl::Input* input = engine().system<bl::Input>();
  CarControl* driven = car();
  if (!input || !driven) return;
  for (int i = 0; i < kSelectableBuses; ++i) {
    // Key "1" is bus 0. The key of the bus already driven is ignored, and a newly picked bus gets
    // its first input on the next frame.
    if (i != driven_ && input->keyDown(std::to_string(i + 1))) {
      selectBus(i);
      return;
    }
  }
  driven->applyInput({input->axis("Vertical"), input->axis("Horizontal"), input->button("Jump")});
}

void DriveTestKeyboard::afterEveryFrame() {
  const float dt = engine().time().deltaTime();
  // An exponential blend closes the gap at the same rate whatever the frame rate: with
  // cameraFollow 3 and a 0.02 s frame it covers about 5.8 % of the distance.
  placeCamera(1 - std::exp(-cameraFollow * dt));
}

void DriveTestKeyboard::placeCamera(float blend) {
  CarControl* driven = car();
  if (!chaseCamera || !driven) return;
  bl::Transform& bus = driven->transform();
  bl::Vec3 heading = bus.forward();
  heading.y = 0;
  // With the nose pointing straight up or down there is no level heading left to normalize, so
  // world forward stands in.
  heading = length(heading) > 1e-3f ? normalized(heading) : bl::Vec3::forward();
  const bl::Vec3 target = bus.position() + bl::Vec3{0, kCameraAimHeight, 0};
  const bl::Vec3 wanted = bus.position() - heading * cameraDistance + bl::Vec3{0, cameraHeight, 0};
  bl::Transform& cam = chaseCamera->transform();
  cam.setPosition(cam.position() + (wanted - cam.position()) * std::clamp(blend, 0.0f, 1.0f));
  // Only the position is smoothed; the aim snaps to the bus every time.
  cam.lookAt(target);
}

void DriveTestKeyboard::describe(bl::TypeBuilder<DriveTestKeyboard>& t) {
  t.field("buses", &DriveTestKeyboard::buses)
      .field("chaseCamera", &DriveTestKeyboard::chaseCamera)
      .field("cameraDistance", &DriveTestKeyboard::cameraDistance)
      .field("cameraHeight", &DriveTestKeyboard::cameraHeight)
      .field("cameraFollow", &DriveTestKeyboard::cameraFollow);
}

}  // namespace busline
