#pragma once
// A plain mover for on-screen buttons: while a move button is held the object
// goes along its own forward axis, while a turn button is held it turns about
// its own up axis. Both are per frame, not per second.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class ButtonsMovement : public bl::Component {
 public:
  float speed = 0.1f;  // m per frame along forward, and degrees per frame of turn

  void ForwardButtonPressed();
  void ReverseButtonPressed();
  void ForwardButtonReleased();
  void ReverseButtonReleased();
  void RightButtonPressed();
  void LeftButtonPressed();
  void RightButtonReleased();
  void LeftButtonReleased();

  bool moving() const { return canMove; }
  bool turning() const { return canRotate; }

  void everyFrame() override;

  static void describe(bl::TypeBuilder<ButtonsMovement>& t);

 private:
  bool canMove = false;
  bool canRotate = false;
  float moveVal = 1;      // 1 forward, -1 back
  float rotationVal = 1;  // 1 right, -1 left
};

}  // namespace busline
