#pragma once
// The grace countdown after a continue, on "CarRecoverTimer" under "Canvas":
// shows the whole seconds left while it is on (the crash detection switches it
// on and, when the grace ends, off).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

class CarRecoverTimer : public bl::Component {
 public:
  bl::Ref<bl::Text> label;  // shows the seconds left
  float seconds = 5;        // s of grace shown

  void onEnable() override;
  void everyFrame() override;

  float secondsLeft() const { return left_; }

  static void describe(bl::TypeBuilder<CarRecoverTimer>& t);

 private:
  void show();
  float left_ = 0;
};

}  // namespace busline
