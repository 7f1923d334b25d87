#pragma once
// Everything the game adds to an engine: component types, generators, templates.
namespace bl {
class Engine;
}

namespace busline {

void registerGame(bl::Engine& engine);

}  // namespace busline
