#pragma once
// Shows the heads-up fuel gauge while the level that uses it is on.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class FuelGaugePanel : public bl::Component {
 public:
  bl::Ref<bl::Object> panel;

  void onEnable() override {
    if (panel) panel->setActive(true);
  }
  void onDisable() override {
    if (panel) panel->setActive(false);
  }

  static void describe(bl::TypeBuilder<FuelGaugePanel>& t) { t.field("panel", &FuelGaugePanel::panel); }
};

}  // namespace busline
