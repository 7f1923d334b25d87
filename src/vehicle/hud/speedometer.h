#pragma once
// The speed readout of the driving HUD: the speed of the bus being driven
// (the object tagged "Car") in whole km/h, on a text. The text changes only
// when the shown number does.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"
#include "vehicle/car_control.h"

namespace busline {

class Speedometer : public bl::Component {
 public:
  static constexpr float kLookupSeconds = 0.5f;  // s between looks for a bus while there is none

  bl::Ref<bl::Text> valueText;  // shows the number

  void everyFrame() override;

  static void describe(bl::TypeBuilder<Speedometer>& t);

 private:
  void findBus();

  bl::Ref<CarControl> car_;
  float nextLookup_ = 0;  // s of unscaled time
  int shown_ = -1;        // km/h on the text; -1 before the first
  bool reported_ = false;
};

}  // namespace busline
