#pragma once
// Draws the eye to a button: every `delay` seconds it grows a little and
// wiggles three times, then settles back.
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class ButtonAnimationScript : public bl::Component {
 public:
  static constexpr int kWigglesPerCycle = 3;

  float delay = 2;  // s of rest between cycles, and before the first
  int animCount = kWigglesPerCycle;

  int wigglesStarted() const { return wigglesStarted_; }

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<ButtonAnimationScript>& t);

 private:
  bl::Sequence ButtonAnimation(float wait);

  int wigglesStarted_ = 0;
};

}  // namespace busline
