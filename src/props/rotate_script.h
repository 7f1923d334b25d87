#pragma once
// A turntable: while switched on, the object turns about its up axis.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class RotateScript : public bl::Component {
 public:
  float speed = 1;         // degrees per second
  bool canRotate = false;  // turning now

  void RotateCar(bool on) { canRotate = on; }
  void everyFrame() override;

  static void describe(bl::TypeBuilder<RotateScript>& t);
};

}  // namespace busline
