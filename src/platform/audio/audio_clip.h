#pragma once
// A sound held in memory as 16-bit PCM, from a WAV file or synthesised.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_library.h"

namespace bl {

struct AudioClip : Asset {
  static constexpr const char* kAssetKind = "clip";

  int sampleRate = 22050;        // Hz
  int channels = 1;              // 1 = mono, 2 = stereo (samples interleaved)
  std::vector<int16_t> samples;  // frameCount() * channels values

  int frameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  float length() const;  // s
};

// A clip from ready samples; nullptr when the layout makes no sense (no samples, bad rate or channels).
std::shared_ptr<AudioClip> makeClip(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> samples);

}  // namespace bl
