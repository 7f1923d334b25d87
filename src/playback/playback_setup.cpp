#include "playback/playback_setup.h"

#include "playback/state_hash_parts.h"

namespace busline {

void registerPlaybackTypes(bl::Engine& engine) {
  registerStateHashParts(engine);
}

}  // namespace busline
