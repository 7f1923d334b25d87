#pragma once
namespace bl {
class Engine;
}

namespace busline {

// The keyboard-only drive model.
void registerSecondDriveTypes(bl::Engine& engine);

}  // namespace busline
