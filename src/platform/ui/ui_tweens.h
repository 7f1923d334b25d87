#pragma once
// Tweens of UI properties, built on the tween system's custom tweens: they
// belong to the element's object and chain like any tween:
//
//   uiTweens::width(tweens, panel, 900, 0.25f).setFrom(225).setEase(Ease::SineOut);
//   uiTweens::anchoredX(tweens, scroll, 0, 2).setFrom(-5252);
//
// Each reads its start when it starts; a destroyed target ends it quietly.
#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/tween/tween.h"

namespace bl {

class Graphic;
class RectTransform;
class TweenSystem;

namespace uiTweens {

// sizeDelta, or one axis of it (width keeps the height, height the width).
Tween size(TweenSystem& tweens, RectTransform& rect, Vec2 to, float seconds);
Tween width(TweenSystem& tweens, RectTransform& rect, float to, float seconds);
Tween height(TweenSystem& tweens, RectTransform& rect, float to, float seconds);

Tween anchoredPosition(TweenSystem& tweens, RectTransform& rect, Vec2 to, float seconds);
Tween anchoredX(TweenSystem& tweens, RectTransform& rect, float to, float seconds);
Tween anchoredY(TweenSystem& tweens, RectTransform& rect, float to, float seconds);

// The graphic's colour, or only its alpha.
Tween color(TweenSystem& tweens, Graphic& graphic, Color to, float seconds);
Tween alpha(TweenSystem& tweens, Graphic& graphic, float to, float seconds);

}  // namespace uiTweens
}  // namespace bl
