#pragma once
namespace bl {
class Engine;
}

namespace busline {

// The scenes' decoration and utility behaviours.
void registerPropTypes(bl::Engine& engine);

}  // namespace busline
