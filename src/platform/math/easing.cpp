/*
 * Maps progress from 0 to 1 onto a curve, and translates between curves and their names. ease
 * settles both ends before the switch, so the formulas only see t strictly between 0 and 1. Both
 * name lookups search the same table, so a new curve needs a case and a row.
 */
#include "platform/math/easing.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace bl {

float ease(Ease e, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also maps NaN to 0
  // The formulas alone would miss the ends: ExpoOut at 1 gives 1 - 2^-10, about 0.999.
  if (t >= 1.0f) return 1.0f;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::SineIn:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::SineOut:
      return std::sin(t * kPi * 0.5f);
    case Ease::SineInOut:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::QuadOut:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::CubicOut:
      return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    case Ease::ExpoIn:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::ExpoOut:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::ExpoInOut:
      // The halves mirror each other around 0.5: t = 0.25 gives 0.015625 and t = 0.75 gives
      // 0.984375.
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::BackOut: {
      const float c1 = 1.70158f, c3 = c1 + 1.0f, u = t - 1.0f;
      // Overshoots before settling: t = 0.5 gives about 1.088, so callers must cope with results
      // above 1.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::ElasticOut:
      // Swings around 1 with a shrinking amplitude, so this also passes 1 on the way.
      return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::BounceOut: {
      const float n1 = 7.5625f, d1 = 2.75f;
      // Four parabolas joined at height 1. Each later one shifts t to its own lowest point, so t =
      // 1.5 / 2.75 gives exactly the 0.75 added there.
      if (t < 1.0f / d1) return n1 * t * t;
      if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
      }
      if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
      }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
  }
  // Reached only by a value outside the enumerators, which is treated as linear.
  return t;
}

namespace {
struct Named {
  Ease e;
  std::string_view name;
};
constexpr Named kNames[] = {{Ease::Linear, "linear"},
                            {Ease::SineIn, "easeInSine"},
                            {Ease::SineOut, "easeOutSine"},
                            {Ease::SineInOut, "easeInOutSine"},
                            {Ease::QuadOut, "easeOutQuad"},
                            {Ease::CubicOut, "easeOutCubic"},
                            {Ease::ExpoIn, "easeInExpo"},
                            {Ease::ExpoOut, "easeOutExpo"},
                            {Ease::ExpoInOut, "easeInOutExpo"},
                            {Ease::BackOut, "easeOutBack"},
                            {Ease::ElasticOut, "easeOutElastic"},
                            {Ease::BounceOut, "easeOutBounce"}};
}  // namespace

Ease easeFromName(std::string_view name, bool* ok) {
  // The match is exact, including upper and lower case.
  for (const Named& n : kNames)
    if (n.name == name) {
      if (ok) *ok = true;
      return n.e;
    }
  if (ok) *ok = false;
  return Ease::Linear;
}

std::string_view easeName(Ease e) {
  for (const Named& n : kNames)
    if (n.e == e) return n.name;
  return "linear";
}

}  // namespace bl
