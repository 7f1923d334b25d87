/*
 * Both messages end in one setter that plays the optional click and then switches the target, so
 * repeating either leaves the target in the same state.
 */
#include "frontend/panel_switch.h"

#include "platform/core/engine.h"

namespace busline {

void PanelSwitch::describe(bl::TypeBuilder<PanelSwitch>& t) {
  t.field("target", &PanelSwitch::target)
      .field("sfx", &PanelSwitch::sfx)
      .message("Show", &PanelSwitch::Show)
      .message("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show() {
  set(true);
}

void PanelSwitch::Hide() {
  set(false);
}

void PanelSwitch::set(bool on) {
  if (sfx) sfx->PlayButtonSound();
  // The click has already sounded, so a button without a target is still heard.
  if (!target) {
    engine().log().error("PanelSwitch on '" + object().path() + "': 'target' is not set");
    return;
  }
  target->setActive(on);
}

}  // namespace busline
