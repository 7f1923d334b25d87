/*
 * Keeps the listener on the audio system's list while it is enabled; registered_ makes disabling
 * do nothing when no system took it.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace bl {

void AudioListener::onEnable() {
  if (AudioSystem* system = engine().system<AudioSystem>()) {
    system->addListener(*this);
    registered_ = true;
  }
}

void AudioListener::onDisable() {
  if (!registered_) return;
  if (AudioSystem* system = engine().system<AudioSystem>()) system->removeListener(*this);
  registered_ = false;
}

}  // namespace bl
