/*
 * Plays one hold and fade per activation: the graphic turns opaque, a delayed tween takes its
 * alpha to 0, and the FadeDone message switches the object off. With the defaults the cover is
 * gone after 0.3 + 1.2 = 1.5 s.
 */
#include "level/sheet_fade.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tweens.h"

namespace busline {

void SheetFade::describe(bl::TypeBuilder<SheetFade>& t) {
  t.field("holdSeconds", &SheetFade::holdSeconds)
      .field("fadeSeconds", &SheetFade::fadeSeconds)
      .message("FadeDone", &SheetFade::FadeDone);
}

void SheetFade::onEnable() {
  auto* graphic = object().getComponent<bl::Graphic>();
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!graphic || !tweens) return;
  tweens->cancel(&object());
  graphic->color.a = 1;
  bl::uiTweens::alpha(*tweens, *graphic, 0, fadeSeconds)
      .setDelay(holdSeconds)
      .setEase(bl::Ease::SineIn)
      .setOnComplete("FadeDone");
}

void SheetFade::onDisable() {
  // Drops a fade that was cut short, whose FadeDone could otherwise switch the cover off in the
  // middle of a replay.
  if (auto* tweens = engine().system<bl::TweenSystem>()) tweens->cancel(&object());
}

void SheetFade::FadeDone() {
  object().setActive(false);
}

}  // namespace busline
