#pragma once
// The animation module: the Animator component, the "animclip" and
// "controller" asset kinds read from the assets folder, and the system that
// steps animators every frame.
#include <string>

namespace bl {

class Engine;

struct AnimSettings {
  std::string
      assetsFolder;  // holds animations/clips and animations/controllers; empty: the game's assets folder
};

void registerAnimModule(Engine& engine, AnimSettings settings = {});

}  // namespace bl
