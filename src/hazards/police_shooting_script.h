#pragma once
// A police officer beside the road: the shooting pose in bursts, for show.
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class PoliceShootingScript : public bl::Component {
 public:
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<PoliceShootingScript>&) {}

 private:
  bl::Sequence bursts();

  bl::Ref<bl::Animator> animator_;
};

}  // namespace busline
