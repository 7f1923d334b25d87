#pragma once
// The city as scene content: registers the "city" generator, used from a scene as
//   {"name": "City", "generator": "city", "params": {"seed": 7}}
// and the component types the city's objects carry. Call after the render and
// physics modules are registered.
namespace bl {
class Engine;
}

namespace busline {

void registerCityContent(bl::Engine& engine);

}  // namespace busline
