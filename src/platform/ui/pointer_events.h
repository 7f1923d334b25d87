#pragma once
// Pointer events of an element handed to listeners: added in code (the
// steering wheel) or stored in data (pedals calling the driver input):
//
//   {"type": "PointerEvents",
//    "onPointerDown": [{"target": "@/InputManager", "method": "AcceleratorDown", "arg": "@."}],
//    "onPointerUp":   [{"target": "@/InputManager", "method": "AcceleratorUp", "arg": "@."}]}
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/ui/persistent_call.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_event.h"

namespace bl {

class PointerEvents : public Component, public PointerHandler {
 public:
  UiEvent<const PointerEventData&>& down() { return down_; }
  UiEvent<const PointerEventData&>& drag() { return drag_; }
  UiEvent<const PointerEventData&>& up() { return up_; }
  UiEvent<const PointerEventData&>& click() { return click_; }

  void onPointerDown(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onPointerClick(const PointerEventData& e) override;
  bool acceptsPointer() const override { return isActiveAndEnabled(); }

  static void describe(TypeBuilder<PointerEvents>& t);

 private:
  void run(const std::vector<PersistentCall>& calls, const char* event);

  std::vector<PersistentCall> onPointerDown_, onDrag_, onPointerUp_, onPointerClick_;
  UiEvent<const PointerEventData&> down_, drag_, up_, click_;
};

}  // namespace bl
