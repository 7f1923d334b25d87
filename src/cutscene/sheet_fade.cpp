/*
 * Restarts a fade from opaque to clear at each enable, then deactivates the object so that it can
 * be enabled again.
 */
#include "cutscene/sheet_fade.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tweens.h"

namespace busline {

void SheetFade::describe(bl::TypeBuilder<SheetFade>& t) {
  t.field("seconds", &SheetFade::seconds);
}

void SheetFade::onEnable() {
  auto* graphic = object().getComponent<bl::Graphic>();
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!graphic || !tweens) return;
  const bl::Ref<bl::Object> self(&object());
  // A fade left from an earlier enable would otherwise compete for the alpha and switch the object
  // off early.
  tweens->cancel(self);
  graphic->color.a = 1;
  bl::uiTweens::alpha(*tweens, *graphic, 0, seconds).setEase(bl::Ease::SineIn).setOnComplete([self] {
    if (self) self->setActive(false);
  });
}

}  // namespace busline
