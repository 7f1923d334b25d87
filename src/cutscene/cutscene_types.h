#pragma once
namespace bl {
class Engine;
}

namespace busline {

// The spline paths, the cut-scene directors and the level's cut-scene set-up.
void registerCutsceneTypes(bl::Engine& engine);

}  // namespace busline
