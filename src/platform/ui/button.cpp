/*
 * Turns pointer events into presses, clicks and the matching tint on a graphic. Presses are
 * counted, and each change of the count or of the interactable flag is followed by applyTint(),
 * which picks the colour anew from that state. Pointer clicks and direct calls both end in
 * click().
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"

namespace bl {

Graphic* Button::graphic() const {
  if (targetGraphic) return targetGraphic.get();
  return object().getComponent<Graphic>();
}

void Button::applyTint() const {
  Graphic* g = graphic();
  if (!g) return;
  if (!interactable_) g->setTint(disabledColor);
  else if (pressCount_ > 0) g->setTint(pressedColor);
  else g->setTint(normalColor);
}

void Button::setInteractable(bool on) {
  interactable_ = on;
  if (!on) pressCount_ = 0;
  applyTint();
}

void Button::click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  onClick_.invoke();
  if (!calls_.empty()) invokeAll(calls_, engine(), "button '" + object().path() + "' onClick");
}

void Button::onPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  ++pressCount_;
  applyTint();
}

void Button::onPointerUp(const PointerEventData&) {
  // The count can already be zero, when the press began while not interactable or was cleared
  // since. With two pointers down, lifting one leaves 1 and the pressed tint stays.
  if (pressCount_ > 0) --pressCount_;
  applyTint();
}

void Button::onPointerClick(const PointerEventData&) { click(); }

void Button::onEnable() { applyTint(); }

void Button::onDisable() {
  pressCount_ = 0;
  applyTint();
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable_)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("targetGraphic", &Button::targetGraphic)
      .field("onClick", &Button::calls_);
}

}  // namespace bl
