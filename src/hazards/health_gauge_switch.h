#pragma once
// Switches the bus's health bar on with the level that needs it: the gangsters'
// shots land on it, and its blast runs on its own object.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class HealthGaugeSwitch : public bl::Component {
 public:
  bl::Ref<bl::Object> gauge;  // the health bar's object ("Canvas/VehicleHealth")

  void onEnable() override {
    if (gauge) gauge->setActive(true);
  }

  static void describe(bl::TypeBuilder<HealthGaugeSwitch>& t) { t.field("gauge", &HealthGaugeSwitch::gauge); }
};

}  // namespace busline
