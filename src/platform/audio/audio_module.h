#pragma once
// Registers audio with an engine: the AudioSystem, the AudioSource and
// AudioListener components, and the asset kind "clip". "clip:horn" is, first
// found: a clip added in code with engine.assets().add; ASSETS/sounds/horn.wav;
// the built-in sound as synthesised at build time into horn.wav in the built
// sounds folder; the built-in sound synthesised there and then. Clips from
// files are read when their samples are first wanted, so loading a scene
// reads only the files' headers, and a silent run no more than that.
#include <string>

#include "platform/audio/audio_system.h"

namespace bl {

class Engine;

void registerAudioModule(Engine& engine, AudioSettings settings = {});

// The built-in sounds' folder when the settings name none: the BUSLINE_SOUNDS
// environment variable, else the build's own (tools/ writes it).
std::string defaultBuiltSoundsFolder();

}  // namespace bl
