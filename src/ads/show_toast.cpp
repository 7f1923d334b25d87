/*
 * Shows toasts and copies text to the clipboard, writing a log line for each. The public calls
 * store their text in a member first, and a copy ends by raising a toast of its own.
 */
#include "ads/show_toast.h"

#include "platform/core/engine.h"
#include "platform/device/clipboard.h"
#include "platform/device/toasts.h"
#include "platform/ui/text.h"

namespace busline {

void ShowToast::showToastOnUiThread(std::string text) {
  toastString = std::move(text);
  showToast();
}

void ShowToast::showToast() {
  engine().log().info(toastString + ": Running on UI thread");
  // Without a toast system the message still reaches the log.
  if (bl::ToastSystem* toasts = bl::ToastSystem::find(engine())) toasts->show(toastString);
}

void ShowToast::ToAndroidClipBoard(const bl::Text* inputField) {
  if (!inputField) return;
  CopyToClipBoard(inputField->text());
}

void ShowToast::CopyToClipBoard(std::string text) {
  input = std::move(text);
  engine().log().info(input + ": Running on UI thread");
  if (bl::ClipboardSystem* clipboard = bl::ClipboardSystem::find(engine())) clipboard->setText(input);
  // Copying "abc" leaves "abc" in input and "Copied to clipboard: abc" in toastString.
  showToastOnUiThread("Copied to clipboard: " + input);
}

void ShowToast::describe(bl::TypeBuilder<ShowToast>& t) {
  t.readout("toastString", [](const ShowToast& c) { return c.toastString; })
      .readout("input", [](const ShowToast& c) { return c.input; })
      .message("showToastOnUiThread", &ShowToast::showToastOnUiThread)
      .message("CopyToClipBoard", &ShowToast::CopyToClipBoard);
}

}  // namespace busline
