#pragma once
// The checkpoint gate of the level routes: two posts and a banner with a
// scrolling stripe, a trigger from the road up past the bus's roof (so the
// bus body, which overhangs the wheels, reaches it first), switched off until
// the route makes the gate current, and the looks the route swaps.
#include <memory>
#include <string>

#include "platform/math/vec.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bl {
class Engine;
class Object;
struct AnimatorController;
}  // namespace bl

namespace busline {

struct CheckpointLooks {
  std::shared_ptr<bl::Material> green, orange, lightOrange;  // current, next, the rest
  std::shared_ptr<bl::Mesh> mesh;
  std::shared_ptr<bl::AnimatorController> controller;  // with the bool "canAnimate"; none in bare engines
};

inline constexpr bl::Vec3 kGateTriggerSize{5.2f, 5.5f, 1.2f};  // m: wider than a lane, above the roof
inline constexpr float kGateClearHeight = 4.6f;                // m under the banner: a double-decker fits

// Made once per engine and shared through the asset library
// ("material:checkpointGreen", "material:checkpointOrange", "material:checkpointLightOrange").
CheckpointLooks checkpointLooks(bl::Engine& engine);

// A gate standing on `position` facing `heading` (deg), under `route`.
bl::Object* makeCheckpointGate(bl::Engine& engine, const CheckpointLooks& looks, const std::string& name,
                               bl::Object& route, bl::Vec3 position, float heading);

}  // namespace busline
