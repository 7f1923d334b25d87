#pragma once
// What a clip can animate, and the hooks through which colour alpha and
// texture offset reach whatever draws an object (a UI image, a material).
// The animator knows no renderer: those modules hand it setters.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

class Object;

enum class AnimProperty { Position, Rotation, Scale, ColorAlpha, TextureOffset };

// Data names: "position", "rotation", "scale", "alpha", "textureOffset".
std::string_view animPropertyName(AnimProperty property);
std::optional<AnimProperty> animPropertyFromName(std::string_view name);
bool isTransformProperty(AnimProperty property);

// The axes a position or scale curve writes; the others stay with whoever
// else moves the object (a tween, a layout).
enum AnimAxes : uint8_t { kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7 };
// "xyz", "y", "xz"...; nullopt for anything else.
std::optional<uint8_t> animAxesFromName(std::string_view name);
std::string animAxesName(uint8_t axes);

using ColorAlphaSetter = std::function<void(float alpha)>;     // 0..1
using TextureOffsetSetter = std::function<void(Vec2 offset)>;  // texture coordinates

// Finds the setter for an object, or returns an empty one when the object
// has nothing of that kind. Setters must check that their target still lives
// (capture a Ref, not a pointer).
using ColorAlphaResolver = std::function<ColorAlphaSetter(Object&)>;
using TextureOffsetResolver = std::function<TextureOffsetSetter(Object&)>;

// One value of any property: positions, scales, alpha (x) and texture
// offsets (x, y) in `v`, rotations in `q`.
struct PoseValue {
  Vec3 v{};
  Quat q{};
};

// Blends the axes in `axes` of two values of a property (rotations slerp).
PoseValue blendPose(AnimProperty property, const PoseValue& from, const PoseValue& to, float weight,
                    uint8_t axes = kAllAxes);

}  // namespace bl
