#pragma once
// Tilts an on-screen pedal: "Rotate" with local Euler angles turns the object
// there over 0.35 s at an even pace. A new turn takes over from one under way.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/tween/tween.h"

namespace busline {

class RotateToScript : public bl::Component {
 public:
  static constexpr float kSeconds = 0.35f;  // s per turn

  void Rotate(bl::Vec3 values);

  static void describe(bl::TypeBuilder<RotateToScript>& t);

 private:
  bl::Tween turn_;
};

}  // namespace busline
