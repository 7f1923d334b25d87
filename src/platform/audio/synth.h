#pragma once
// The game's built-in sounds, synthesised in code as mono 16-bit clips at
// 22050 Hz: "engine", "horn", "click", "checkpoint", "bump", "crash", "skid",
// "explosion", "gunshot", "siren", "tick", "coin", "typewriter", "door",
// "fuelpump", "star", "levelcomplete", "fail", "swoosh", "shutter", "music". The loops ("engine",
// "skid", "siren", "fuelpump", "music") join end to start without a seam.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bl {

constexpr int kSynthSampleRate = 22050;  // Hz

std::vector<std::string> synthesizedClipNames();
bool isSynthesizedClip(std::string_view name);
bool isSynthesizedLoop(std::string_view name);
// The sound of that name, made afresh (the same samples every time); nullptr for an unknown name.
std::shared_ptr<AudioClip> synthesizeClip(std::string_view name);

}  // namespace bl
