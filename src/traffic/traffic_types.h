#pragma once
// Registers the traffic's component types and the car and spawn point templates.
namespace bl {
class Engine;
}

namespace busline {

void registerTrafficTypes(bl::Engine& engine);

}  // namespace busline
