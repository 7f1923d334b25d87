#pragma once
namespace bl {
class Engine;
}

namespace busline {

// The boot, loading, menu and selection screens' components.
void registerFrontendTypes(bl::Engine& engine);

}  // namespace busline
