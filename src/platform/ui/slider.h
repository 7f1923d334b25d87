#pragma once
// A value between minValue and maxValue set by dragging along the element.
// The fill's anchors and the handle's anchors show the value. Listeners get
// the new value on every change: code listeners first, then the calls stored
// in data ("onValueChanged"), which receive the value when they give no
// argument of their own and their method takes one.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/persistent_call.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_enums.h"
#include "platform/ui/ui_event.h"

namespace bl {

class Slider : public Component, public PointerHandler {
 public:
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  SliderDirection direction = SliderDirection::LeftToRight;
  bool interactable = true;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool on);

  float value() const { return value_; }
  // Clamped (and rounded with whole numbers); listeners run when it changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  void onPointerDown(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }

  static void describe(TypeBuilder<Slider>& t);
  void onCreate() override;

 private:
  float constrain(float v) const;
  void set(float v, bool notify);
  void showValue() const;
  void dragTo(Vec2 screen);
  RectTransform* dragArea() const;

  float min_ = 0, max_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  std::vector<PersistentCall> calls_;
  UiEvent<float> onValueChanged_;
};

}  // namespace bl
