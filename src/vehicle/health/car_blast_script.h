#pragma once
// On the bus: the physical blast, started by the named message "BlastCar" (the
// vehicle health's staged failure and the bomb). The bus is pushed up, made
// heavy and spun; then its wheels come off and fly to their own side.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class CarBlastScript : public bl::Component {
 public:
  float force = 50;                      // N, strength of the blast
  float minRelativeTorqueForce = 10000;  // N*m, least spin given to the bus
  float maxRelativeTorqueForce = 50000;  // N*m, most spin

  void BlastCar();

  static void describe(bl::TypeBuilder<CarBlastScript>& t);

 private:
  bl::Sequence blast(double delaySeconds);
};

}  // namespace busline
