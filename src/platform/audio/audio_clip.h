#pragma once
// A sound as 16-bit PCM, from a WAV file or synthesised. Its rate, channels
// and length are known at once; the samples themselves may be read or made
// only when something asks for them (playing it through a sound device, a
// test reading them), so a run without sound never decodes or synthesises.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_library.h"

namespace bl {

struct AudioClip : Asset {
  static constexpr const char* kAssetKind = "clip";
  // Makes the samples of a clip whose samples come later; empty and `error` set on failure.
  using SampleSource = std::function<std::vector<int16_t>(std::string& error)>;

  int sampleRate = 22050;  // Hz
  int channels = 1;        // 1 = mono, 2 = stereo (samples interleaved)

  int frameCount() const { return frames_; }
  float length() const;  // s
  // frameCount() * channels values, made on the first call. Empty when they
  // could not be made (see loadError()).
  const std::vector<int16_t>& samples() const;
  bool samplesReady() const { return !source_; }
  // Why the samples could not be made; empty when they could (or were not asked for yet).
  const std::string& loadError() const { return loadError_; }
  void setSamples(std::vector<int16_t> samples);

 private:
  friend std::shared_ptr<AudioClip> makeLazyClip(std::string name, int sampleRate, int channels, int frames,
                                                 SampleSource source);
  mutable std::vector<int16_t> samples_;
  mutable SampleSource source_;
  mutable std::string loadError_;
  int frames_ = 0;
};

// A clip from ready samples; nullptr when the layout makes no sense (no samples, bad rate or channels).
std::shared_ptr<AudioClip> makeClip(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> samples);
// A clip of `frames` frames whose samples `source` makes on first use; nullptr for a layout that makes no sense.
// Samples of another length than announced count as a failure.
std::shared_ptr<AudioClip> makeLazyClip(std::string name, int sampleRate, int channels, int frames,
                                        AudioClip::SampleSource source);

}  // namespace bl
