#pragma once
// Shows and hides one object from a button (the exit dialog, a help card):
// wiring that needs no screen code.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "state/sfx.h"

namespace busline {

class PanelSwitch : public bl::Component {
 public:
  bl::Ref<bl::Object> target;
  bl::Ref<Sfx> sfx;  // optional click

  void Show();
  void Hide();

  static void describe(bl::TypeBuilder<PanelSwitch>& t);

 private:
  void set(bool on);
};

}  // namespace busline
