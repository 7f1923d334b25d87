#include "platform/audio/audio_clip.h"

namespace bl {

float AudioClip::length() const {
  return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.0f;
}

std::shared_ptr<AudioClip> makeClip(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> samples) {
  if (sampleRate <= 0 || (channels != 1 && channels != 2) || samples.empty() ||
      samples.size() % static_cast<size_t>(channels) != 0) {
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->assetName = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  clip->samples = std::move(samples);
  return clip;
}

}  // namespace bl
