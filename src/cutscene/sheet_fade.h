#pragma once
// The cut-scene's transition overlay: each time it is switched on it starts
// opaque, fades out and switches itself off again.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class SheetFade : public bl::Component {
 public:
  float seconds = 0.6f;  // s from opaque to clear

  void onEnable() override;

  static void describe(bl::TypeBuilder<SheetFade>& t);
};

}  // namespace busline
