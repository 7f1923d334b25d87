#pragma once
// Red and blue lamps on a police car, taking turns.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class PoliceSirenLightsScript : public bl::Component {
 public:
  bl::Ref<bl::Object> redLight;
  bl::Ref<bl::Object> blueLight;

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<PoliceSirenLightsScript>& t);

 private:
  bl::Sequence flash();

  float delay_ = 0.25f;  // s per flash
};

}  // namespace busline
