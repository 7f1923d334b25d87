#include "frontend/button_animation_script.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"

namespace busline {

namespace {

constexpr float kWiggleStep = 0.15f;     // s of one swing
constexpr float kWiggleDegrees = 3.5f;   // degrees either side
constexpr float kBetweenWiggles = 0.6f;  // s from one wiggle's start to the next

}  // namespace

void ButtonAnimationScript::describe(bl::TypeBuilder<ButtonAnimationScript>& t) {
  t.field("delay", &ButtonAnimationScript::delay)
      .field("animCount", &ButtonAnimationScript::animCount)
      .readout("wigglesStarted", [](const ButtonAnimationScript& b) { return b.wigglesStarted_; });
}

void ButtonAnimationScript::onFirstFrame() {
  startSequence(ButtonAnimation(delay));
}

bl::Sequence ButtonAnimationScript::ButtonAnimation(float wait) {
  // A loop rather than a sequence starting the next one: the cycle never ends while the button is on.
  for (;;) {
    co_await bl::waitSeconds(wait);
    auto* tweens = engine().system<bl::TweenSystem>();
    bl::Ref<bl::Object> self(&object());
    ++wigglesStarted_;
    if (tweens && animCount == kWigglesPerCycle) tweens->scale(self, {1.05f, 1.05f, 1.05f}, kWiggleStep);
    if (tweens) {
      tweens->rotateLocalZ(self, -kWiggleDegrees, kWiggleStep);
      tweens->rotateLocalZ(self, kWiggleDegrees, 2 * kWiggleStep).setDelay(kWiggleStep);
      tweens->rotateLocalZ(self, 0, kWiggleStep).setDelay(3 * kWiggleStep);
    }
    --animCount;
    wait = kBetweenWiggles;
    if (animCount <= 0) {
      animCount = kWigglesPerCycle;
      if (tweens) tweens->scale(self, {1, 1, 1}, kWiggleStep).setDelay(3 * kWiggleStep);
      wait = delay;
    }
  }
}

}  // namespace busline
