#pragma once
// A tiny component for the sandbox scene: spins its object and counts turns,
// so that a headless run shows frames, messages and sampling working.
#include "platform/core/type_registry.h"

namespace bl {

class DemoSpinner : public Component {
 public:
  float speed = 90;   // degrees/s about the object's up axis
  int turns = 0;      // whole turns made so far
  float angle = 0;    // degrees turned in the current turn
  bool reverseOnInput = false;  // space, a click or a tap reverses it and plays its audio source

  void Reverse() { speed = -speed; }
  void SetSpeed(float degreesPerSecond) { speed = degreesPerSecond; }
  void everyFrame() override;

  static void describe(TypeBuilder<DemoSpinner>& t) {
    t.field("speed", &DemoSpinner::speed)
        .field("turns", &DemoSpinner::turns)
        .field("angle", &DemoSpinner::angle)
        .field("reverseOnInput", &DemoSpinner::reverseOnInput)
        .message("Reverse", &DemoSpinner::Reverse)
        .message("SetSpeed", &DemoSpinner::SetSpeed);
  }
};

}  // namespace bl
