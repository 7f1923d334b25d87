#pragma once
// Adds the tween system to an engine (once; later calls do nothing).
namespace bl {

class Engine;

void registerTweenModule(Engine& engine);

}  // namespace bl
