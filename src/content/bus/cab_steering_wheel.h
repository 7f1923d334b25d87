#pragma once
// Turns the bus's steering wheel (the object it sits on) with the driver's
// steering, read from the bus's drive model, whatever control steers it: keys,
// the tilt of the phone or the on-screen wheel.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class CarControl;

class CabSteeringWheel : public bl::Component {
 public:
  float turnAtFullLock = 270;  // degrees the wheel turns each way at full steering

  void onFirstFrame() override;
  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<CabSteeringWheel>& t);

 private:
  bl::Ref<CarControl> car_;
  float tilt_ = 0;  // degrees about the wheel's x axis, as built
};

}  // namespace busline
