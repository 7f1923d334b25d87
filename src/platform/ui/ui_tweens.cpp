/*
 * Builds tweens of element sizes, positions and colours from the tween system's custom tweens.
 * Each one is given an owning object, a duration, a getter for the start, the end value and a
 * setter. The getter and setter hold a Ref rather than a plain reference and test it on every
 * call, because the element may be destroyed while the tween is still running.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace bl::uiTweens {
namespace {

// One float of a Vec2 property, read and written through a live handle.
template <class Get, class Set>
Tween axisTween(TweenSystem& tweens, RectTransform& rect, int axis, float to, float seconds, Get get, Set set) {
  Ref<RectTransform> ref(rect);
  // The 0 returned for a lost target only satisfies the getter's return type; the setter below
  // writes nothing in that case.
  return tweens.custom<float>(
      Ref<Object>(rect.object()), seconds,
      [ref, axis, get] { return ref ? (ref.get()->*get)()[axis] : 0.0f; }, to,
      [ref, axis, get, set](float v) {
        if (!ref) return;
        // The vector is read afresh at each step and one axis replaced, so the other axis can
        // change meanwhile. With a size of (100, 50), a width step to 200 writes (200, 50); if a
        // height tween has since made it 80, the next step keeps the 80.
        Vec2 now = (ref.get()->*get)();
        now[axis] = v;
        (ref.get()->*set)(now);
      });
}

// Writes both axes at each step, so a single-axis tween running on the same property competes with
// it and the later write wins.
template <class Get, class Set>
Tween vectorTween(TweenSystem& tweens, RectTransform& rect, Vec2 to, float seconds, Get get, Set set) {
  Ref<RectTransform> ref(rect);
  return tweens.custom<Vec2>(
      Ref<Object>(rect.object()), seconds, [ref, get] { return ref ? (ref.get()->*get)() : Vec2{}; }, to,
      [ref, set](Vec2 v) {
        if (ref) (ref.get()->*set)(v);
      });
}

}  // namespace

Tween size(TweenSystem& tweens, RectTransform& rect, Vec2 to, float seconds) {
  return vectorTween(tweens, rect, to, seconds, &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
}
Tween width(TweenSystem& tweens, RectTransform& rect, float to, float seconds) {
  return axisTween(tweens, rect, 0, to, seconds, &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
}
Tween height(TweenSystem& tweens, RectTransform& rect, float to, float seconds) {
  return axisTween(tweens, rect, 1, to, seconds, &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
}

Tween anchoredPosition(TweenSystem& tweens, RectTransform& rect, Vec2 to, float seconds) {
  return vectorTween(tweens, rect, to, seconds, &RectTransform::anchoredPosition,
                     &RectTransform::setAnchoredPosition);
}
Tween anchoredX(TweenSystem& tweens, RectTransform& rect, float to, float seconds) {
  return axisTween(tweens, rect, 0, to, seconds, &RectTransform::anchoredPosition,
                   &RectTransform::setAnchoredPosition);
}
Tween anchoredY(TweenSystem& tweens, RectTransform& rect, float to, float seconds) {
  return axisTween(tweens, rect, 1, to, seconds, &RectTransform::anchoredPosition,
                   &RectTransform::setAnchoredPosition);
}

Tween color(TweenSystem& tweens, Graphic& graphic, Color to, float seconds) {
  Ref<Graphic> ref(graphic);
  return tweens.custom<Color>(
      Ref<Object>(graphic.object()), seconds, [ref] { return ref ? ref->color : Color::white(); }, to,
      [ref](Color c) {
        if (ref) ref->color = c;
      });
}

// Touches only the alpha, so the red, green and blue may be changed by others while it runs. A
// tween made by color writes all four and would overwrite this one's alpha, or be overwritten,
// depending on which runs later.
Tween alpha(TweenSystem& tweens, Graphic& graphic, float to, float seconds) {
  Ref<Graphic> ref(graphic);
  return tweens.custom<float>(
      Ref<Object>(graphic.object()), seconds, [ref] { return ref ? ref->color.a : 1.0f; }, to,
      [ref](float a) {
        if (ref) ref->color.a = a;
      });
}

}  // namespace bl::uiTweens
