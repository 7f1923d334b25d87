#pragma once
// Reading and writing RIFF WAVE files of 8- or 16-bit PCM, mono or stereo.
// Anything else (compressed formats, other sample sizes, truncated or
// inconsistent chunks) is refused with a message naming the file and the fault.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bl {

// Decodes WAV bytes; `where` names the source in error messages. nullptr and `error` on failure.
std::shared_ptr<AudioClip> parseWav(std::span<const uint8_t> bytes, std::string_view where,
                                    std::string& error);
std::shared_ptr<AudioClip> readWav(const std::filesystem::path& file, std::string& error);
// Reads only a WAV file's layout (rate, channels, length): the samples are
// read when first asked for. nullptr and `error` when the layout is bad.
std::shared_ptr<AudioClip> openWav(const std::filesystem::path& file, std::string& error);

// 16-bit PCM WAV bytes of a clip.
std::vector<uint8_t> encodeWav(const AudioClip& clip);
bool writeWav(const std::filesystem::path& file, const AudioClip& clip, std::string& error);

}  // namespace bl
