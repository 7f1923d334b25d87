#pragma once
// Registers audio with an engine: the AudioSystem, the AudioSource and
// AudioListener components, and the asset kind "clip" ("clip:horn" reads
// ASSETS/sounds/horn.wav, or the built-in sound of that name when there is no
// such file; clips added in code with engine.assets().add come first).
#include "platform/audio/audio_system.h"

namespace bl {

class Engine;

void registerAudioModule(Engine& engine, AudioSettings settings = {});

}  // namespace bl
