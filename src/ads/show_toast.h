#pragma once
// Short messages for the player: on this build the engine's toasts, on a
// phone the system's. Also copies a text to the clipboard and says so.
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace bl {
class Text;
}

namespace busline {

class ShowToast : public bl::Component {
 public:
  std::string toastString;  // the toast being shown
  std::string input;        // the text being copied

  void showToastOnUiThread(std::string text);
  // Copies the field's text and confirms it with a toast; nothing without a field.
  void ToAndroidClipBoard(const bl::Text* inputField);
  void CopyToClipBoard(std::string text);

  static void describe(bl::TypeBuilder<ShowToast>& t);

 private:
  void showToast();
};

inline constexpr const char* kNoVideosToast = "Currently no videos are available! Please try later";

}  // namespace busline
