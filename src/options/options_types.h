#pragma once

namespace bl {
class Engine;
}

namespace busline {

// The player's options and what they switch: the settings panel, the
// options' screen-wide effects, the ghost of the best run and the navigation aid.
void registerPlayerAidTypes(bl::Engine& engine);

}  // namespace busline
