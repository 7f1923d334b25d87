#pragma once
// Lets animation clips fade UI graphics and world sprites (colour alpha) and
// scroll raw images (texture offset). Needs the animator module: call after
// registering both modules.
namespace bl {

class Engine;

void registerUiAnimBindings(Engine& engine);

}  // namespace bl
