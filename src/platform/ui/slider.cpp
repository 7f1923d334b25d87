/*
 * Turns pointer positions and code calls into a value, and shows that value by moving anchors.
 * Each setter and pointer handler ends in set(), which constrains the value, stores it, moves the
 * anchors and then tells listeners. A drag is measured as a fraction of the drag area and goes in
 * through setNormalizedValue(). Since describe() binds value_ directly, onCreate() passes the
 * stored value through set() once without notifying.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace bl {
namespace {

bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int axisOf(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }

}  // namespace

float Slider::constrain(float v) const {
  // The bounds may be given in either order; std::clamp needs the lower one first.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // NaN would pass through the clamp and then differ from itself on every set(). Infinities of
  // either sign also become the lower bound.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

// The value is stored and shown before listeners run, so they read the new one, and a listener
// that sets the same value again ends here as unchanged.
void Slider::set(float v, bool notify) {
  const float next = constrain(v);
  const bool changed = next != value_;
  value_ = next;
  showValue();
  if (!changed || !notify) return;
  onValueChanged_.invoke(value_);
  if (!calls_.empty()) invokeAll(calls_, engine(), "slider '" + object().path() + "' onValueChanged", MessageArg(value_));
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

// The stored value is applied again because the new bound can move it: raising the minimum from 0
// to 5 turns a value of 3 into 5 and notifies. Even an unchanged value needs its anchors moved.
void Slider::setMinValue(float v) {
  min_ = v;
  set(value_, true);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  set(value_, true);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. Swapped bounds work: from 10 to 0, a value of 7 gives -3 /
  // -10 = 0.3.
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::showValue() const {
  const float t = normalizedValue();
  const int axis = axisOf(direction);
  const bool back = reversed(direction);
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The other axis keeps its
    // anchors.
    lo[axis] = back ? 1 - t : 0;
    hi[axis] = back ? 1 : t;
    fill->setAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[axis] = hi[axis] = back ? 1 - t : t;
    handle->setAnchors(lo, hi);
  }
}

RectTransform* Slider::dragArea() const {
  // The handle and the fill move inside their parents' rectangles.
  for (const Ref<RectTransform>& part : {handleRect, fillRect}) {
    if (part) {
      if (Object* parent = part->object().parent()) {
        if (RectTransform* area = parent->getComponent<RectTransform>()) return area;
      }
    }
  }
  // Without a parent rectangle to move in, the slider's own rectangle is the track.
  return object().getComponent<RectTransform>();
}

void Slider::dragTo(Vec2 screen) {
  if (!acceptsPointer()) return;
  RectTransform* area = dragArea();
  Vec2 local;
  if (!area || !area->screenToLocal(screen, local)) return;
  const Rect r = area->rect();
  const int axis = axisOf(direction);
  const float start = axis ? r.y : r.x, length = axis ? r.height : r.width;
  // An area with no length gives no fraction, so the value stays as it is.
  if (length <= 0) return;
  float t = std::clamp((local[axis] - start) / length, 0.0f, 1.0f);
  if (reversed(direction)) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) { dragTo(e.position); }
void Slider::onDrag(const PointerEventData& e) { dragTo(e.position); }

void Slider::onCreate() { set(value_, false); }

void Slider::describe(TypeBuilder<Slider>& t) {
  t.field("minValue", &Slider::min_)
      .field("maxValue", &Slider::max_)
      .field("wholeNumbers", &Slider::wholeNumbers_)
      .field("value", &Slider::value_)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("direction", &Slider::direction)
      .field("interactable", &Slider::interactable)
      .field("onValueChanged", &Slider::calls_);
}

}  // namespace bl
