/*
 * Shows a caller's message and waits for OK. Switching the object on is what triggers the
 * slide-in, through onEnable, so ShowPopupDialog needs no animation code of its own.
 */
#include "frontend/popup_dialog_script.h"

#include "frontend/rate_script.h"
#include "platform/core/engine.h"

namespace busline {

void PopupDialogScript::describe(bl::TypeBuilder<PopupDialogScript>& t) {
  t.field("message", &PopupDialogScript::message)
      .field("dialog", &PopupDialogScript::dialog)
      .field("rewindUI", &PopupDialogScript::rewindUI)
      .message("ShowPopupDialog", &PopupDialogScript::ShowPopupDialog)
      .message("OkClicked", &PopupDialogScript::OkClicked);
}

void PopupDialogScript::onEnable() {
  slideDialogIn(engine(), dialog);
}

void PopupDialogScript::ShowPopupDialog(std::string _message) {
  // Set before the object is switched on, so the dialog does not appear with its previous message.
  if (message) message->setText(_message);
  object().setActive(true);
}

void PopupDialogScript::OkClicked() {
  if (rewindUI) rewindUI->setActive(true);
  object().setActive(false);
}

}  // namespace busline
