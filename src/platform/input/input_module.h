#pragma once
// Registers input with an engine: the Input system, which reads what arrived
// at the start of every frame. Register it before systems that read input in
// their own frame start (the user interface routes pointer events there).
namespace bl {

class Engine;

void registerInputModule(Engine& engine);

}  // namespace bl
