#pragma once
// A one-shot move: on its first frame the object slides to a local position
// after a delay.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

class AnimationScript : public bl::Component {
 public:
  bl::Vec3 destinationPos;  // local position at the end
  float time = 0;           // s the move takes
  float delay = 0;          // s before it starts

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<AnimationScript>& t);
};

}  // namespace busline
