/*
 * Keeps the logo moving in an endless chain: it slides in, SelectAnim picks a blink, a fill or a
 * slide out, and each of these leads back to SelectAnim when it ends. The chain runs on tween
 * callbacks and sequences, and ends once the logo object is gone.
 */
#include "frontend/logo_animation_script.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"

namespace busline {

// SelectAnim has to stay registered under this name, because MoveIn calls it by its text when the
// slide ends.
void LogoAnimationScript::describe(bl::TypeBuilder<LogoAnimationScript>& t) {
  t.field("text", &LogoAnimationScript::text)
      .field("blinkCount", &LogoAnimationScript::blinkCount)
      .field("fillCount", &LogoAnimationScript::fillCount)
      .message("MoveOut", &LogoAnimationScript::MoveOut)
      .message("SelectAnim", &LogoAnimationScript::SelectAnim)
      .message("StartBlink", &LogoAnimationScript::StartBlink)
      .message("StartFill", &LogoAnimationScript::StartFill);
}

void LogoAnimationScript::onFirstFrame() {
  if (!text) {
    engine().log().error("LogoAnimationScript on '" + object().path() + "': 'text' is not set");
    return;
  }
  MoveIn(0);
}

void LogoAnimationScript::MoveIn(float delay) {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!text || !tweens) return;
  // Placed at the start point at once, so the logo waits out the delay there.
  text->transform().setLocalPosition({kSlideX, 0, 0});
  tweens->moveLocal(text, {0, 0, 0}, kSlideSeconds)
      .setDelay(delay)
      .setEase(bl::Ease::Linear)
      .setOnCompleteTarget(bl::Ref<bl::Object>(&object()), "SelectAnim");
}

void LogoAnimationScript::MoveOut() {
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!text || !tweens) return;
  tweens->moveLocalX(text, -kSlideX, kSlideSeconds)
      .setDelay(2)
      .setEase(bl::Ease::Linear)
      .setOnComplete([self = bl::Ref<LogoAnimationScript>(this)] {
        // MoveOut ends at x -457 and MoveIn restarts at 457, so the logo leaves on one side and
        // returns from the other.
        if (self) self->MoveIn(1);
      });
}

void LogoAnimationScript::SelectAnim() {
  // The upper bound is exclusive: the draw gives 1, 2 or 3, and 3 slides the logo out.
  switch (engine().random().range(1, 4)) {
    case 1:
      startSequence(Blink(2));
      break;
    case 2:
      startSequence(Fill(2, true));
      break;
    default:
      MoveOut();
      break;
  }
}

void LogoAnimationScript::StartBlink() {
  startSequence(Blink(2));
}

void LogoAnimationScript::StartFill() {
  startSequence(Fill(2, true));
}

bl::Sequence LogoAnimationScript::Blink(float delay) {
  co_await bl::waitSeconds(delay);
  // Three blinks make a cycle; then the next animation is chosen.
  for (;;) {
    if (!text) co_return;
    text->setActive(false);
    co_await bl::waitSeconds(kBlinkSeconds);
    if (!text) co_return;
    text->setActive(true);
    // The count goes 1, 2, 3 and the third blink ends the cycle with the logo visible.
    if (++blinkCount > 2) {
      blinkCount = 0;
      SelectAnim();
      co_return;
    }
    co_await bl::waitSeconds(kBlinkSeconds);
  }
}

bl::Sequence LogoAnimationScript::Fill(float delay, bool setZero) {
  co_await bl::waitSeconds(delay);
  auto* image = text ? text->getComponent<bl::Image>() : nullptr;
  if (!image) co_return;
  if (setZero) {
    image->setFillAmount(0);
    co_await bl::waitSeconds(0.5f);
    // The image belongs to the logo object, so the plain pointer may be used after a wait only
    // while text is still there.
    if (!text) co_return;
  }
  for (;;) {
    image->setFillAmount(image->fillAmount() + 0.1f);
    if (image->fillAmount() < 1) {
      co_await bl::waitSeconds(kFillStepSeconds);
    } else if (fillCount <= 2) {
      image->setFillAmount(0);
      image->fillMethod = bl::FillMethod::Vertical;
      image->fillOrigin = image->fillOrigin == 0 ? 1 : 0;
      ++fillCount;
      co_await bl::waitSeconds(kFillStepSeconds);
    } else {
      fillCount = 0;
      SelectAnim();
      co_return;
    }
    if (!text) co_return;
  }
}

}  // namespace busline
