/*
 * Translates animated properties and axis sets between their data names and their values, and
 * blends two poses of a property. One table serves both directions of the property names, so a new
 * property needs a single row there.
 */
#include "platform/anim/anim_property.h"

namespace bl {

namespace {
struct PropertyName {
  AnimProperty property;
  std::string_view name;
};
constexpr PropertyName kPropertyNames[] = {{AnimProperty::Position, "position"},
                                           {AnimProperty::Rotation, "rotation"},
                                           {AnimProperty::Scale, "scale"},
                                           {AnimProperty::ColorAlpha, "alpha"},
                                           {AnimProperty::TextureOffset, "textureOffset"}};
}  // namespace

std::string_view animPropertyName(AnimProperty property) {
  for (const PropertyName& p : kPropertyNames) {
    if (p.property == property) return p.name;
  }
  return "?";
}

std::optional<AnimProperty> animPropertyFromName(std::string_view name) {
  for (const PropertyName& p : kPropertyNames) {
    if (p.name == name) return p.property;
  }
  return std::nullopt;
}

bool isTransformProperty(AnimProperty property) {
  return property == AnimProperty::Position || property == AnimProperty::Rotation ||
         property == AnimProperty::Scale;
}

std::optional<uint8_t> animAxesFromName(std::string_view name) {
  uint8_t axes = 0;
  for (char c : name) {
    uint8_t bit = c == 'x' ? kAxisX : c == 'y' ? kAxisY : c == 'z' ? kAxisZ : 0;
    // A repeated letter is refused but the order is free: "yy" fails, while "zx" gives 4 | 1 = 5,
    // which animAxesName() writes back as "xz".
    if (bit == 0 || (axes & bit)) return std::nullopt;
    axes |= bit;
  }
  if (axes == 0) return std::nullopt;
  return axes;
}

std::string animAxesName(uint8_t axes) {
  std::string out;
  if (axes & kAxisX) out += 'x';
  if (axes & kAxisY) out += 'y';
  if (axes & kAxisZ) out += 'z';
  return out;
}

PoseValue blendPose(AnimProperty property, const PoseValue& from, const PoseValue& to, float weight,
                    uint8_t axes) {
  // A rotation turns as a whole, so `axes` has no effect on it.
  if (property == AnimProperty::Rotation) return {to.v, slerp(from.q, to.q, weight)};
  PoseValue out = from;
  for (int i = 0; i < 3; ++i) {
    // Bit i stands for component i. With axes 5 (x and z) y keeps the value of `from`, whatever
    // the weight.
    if (axes & (1 << i)) out.v[i] = lerp(from.v[i], to.v[i], weight);
  }
  return out;
}

}  // namespace bl
