#pragma once
// A small message dialog with an OK button; OK gives the level's rewind
// controls back.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

class PopupDialogScript : public bl::Component {
 public:
  bl::Ref<bl::Text> message;
  bl::Ref<bl::Object> dialog;    // the box that slides in
  bl::Ref<bl::Object> rewindUI;  // the level's rewind controls

  void ShowPopupDialog(std::string _message);
  void OkClicked();

  void onEnable() override;

  static void describe(bl::TypeBuilder<PopupDialogScript>& t);
};

}  // namespace busline
