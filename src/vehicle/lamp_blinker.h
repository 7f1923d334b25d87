#pragma once
// Makes a lamp blink while its object is shown: the mesh renderers on the
// object and below it go on and off in turn (hazard lights, indicators).
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class LampBlinker : public bl::Component {
 public:
  float interval = 0.4f;  // s lit, then as long dark

  void onEnable() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<LampBlinker>& t);

 private:
  void setLit(bool lit);

  float elapsed_ = 0;  // s since the last change
  bool lit_ = true;
};

}  // namespace busline
