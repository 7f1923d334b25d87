#pragma once
// Turns its object steadily about one of its own axes (the showroom's buses,
// the loading screen's wheel).
#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

class Turntable : public bl::Component {
 public:
  float degreesPerSecond = 20;
  bl::Vec3 axis{0, 1, 0};  // Euler axis turned: (0, 1, 0) about y, (0, 0, 1) about z

  void everyFrame() override;

  static void describe(bl::TypeBuilder<Turntable>& t);
};

}  // namespace busline
