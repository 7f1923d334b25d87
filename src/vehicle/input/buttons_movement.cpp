/*
 * Press and release messages only store a direction and a held flag; everyFrame turns that state
 * into motion, so a press lasts until a release clears its flag.
 */
#include "vehicle/input/buttons_movement.h"

#include "platform/core/transform.h"

namespace busline {

void ButtonsMovement::ForwardButtonPressed() {
  // The latest press wins: forward followed by reverse leaves -1 here.
  moveVal = 1;
  canMove = true;
}

void ButtonsMovement::ReverseButtonPressed() {
  moveVal = -1;
  canMove = true;
}

void ButtonsMovement::ForwardButtonReleased() {
  // moveVal keeps its last sign, which everyFrame ignores while canMove is false.
  canMove = false;
}
void ButtonsMovement::ReverseButtonReleased() {
  canMove = false;
}

void ButtonsMovement::RightButtonPressed() {
  rotationVal = 1;
  canRotate = true;
}

void ButtonsMovement::LeftButtonPressed() {
  rotationVal = -1;
  canRotate = true;
}

void ButtonsMovement::RightButtonReleased() {
  canRotate = false;
}
void ButtonsMovement::LeftButtonReleased() {
  canRotate = false;
}

void ButtonsMovement::everyFrame() {
  // Moving comes before turning, so with both held the step follows the heading from before this
  // frame's turn. At speed 0.1, 60 frames add up to 6 m.
  if (canMove) transform().translate({0, 0, speed * moveVal}, bl::Space::Self);
  if (canRotate) transform().rotate(bl::Vec3::up(), speed * rotationVal, bl::Space::Self);
}

void ButtonsMovement::describe(bl::TypeBuilder<ButtonsMovement>& t) {
  using Self = ButtonsMovement;
  t.field("speed", &Self::speed)
      .message("ForwardButtonPressed", &Self::ForwardButtonPressed)
      .message("ReverseButtonPressed", &Self::ReverseButtonPressed)
      .message("ForwardButtonReleased", &Self::ForwardButtonReleased)
      .message("ReverseButtonReleased", &Self::ReverseButtonReleased)
      .message("RightButtonPressed", &Self::RightButtonPressed)
      .message("LeftButtonPressed", &Self::LeftButtonPressed)
      .message("RightButtonReleased", &Self::RightButtonReleased)
      .message("LeftButtonReleased", &Self::LeftButtonReleased);
}

}  // namespace busline
