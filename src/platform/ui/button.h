#pragma once
// A tap target that calls its listeners when clicked: listeners added in
// code, then the calls stored in data (see persistent_call.h). While pressed
// and while not interactable it tints its target graphic (its own image
// unless set). In data:
//   {"type": "Button", "onClick": [{"target": "@/Pause", "method": "ResumeClicked"}]}
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/ui/graphic.h"
#include "platform/ui/persistent_call.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_event.h"

namespace bl {

class Button : public Component, public PointerHandler {
 public:
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  Ref<Graphic> targetGraphic;  // empty: the first graphic on this object

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  bool isPressed() const { return pressCount_ > 0; }

  // Code listeners run before the calls stored in data.
  UiEvent<>& onClick() { return onClick_; }
  const std::vector<PersistentCall>& persistentCalls() const { return calls_; }
  void addPersistentCall(PersistentCall call) { calls_.push_back(std::move(call)); }

  // What a click does, without a pointer.
  void click();

  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;
  void onPointerClick(const PointerEventData& e) override;
  bool acceptsPointer() const override { return interactable_ && isActiveAndEnabled(); }

  static void describe(TypeBuilder<Button>& t);
  void onEnable() override;
  void onDisable() override;

 private:
  Graphic* graphic() const;
  void applyTint() const;

  bool interactable_ = true;
  int pressCount_ = 0;  // pointers held on it
  std::vector<PersistentCall> calls_;
  UiEvent<> onClick_;
};

}  // namespace bl
