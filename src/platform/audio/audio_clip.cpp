/*
 * Holds 16-bit audio that is either given at once or made by a source function when the samples
 * are first asked for. A lazy clip declares its frame count up front, and what the source delivers
 * is checked against that. Both factories return null for a layout or content they cannot use.
 */
#include "platform/audio/audio_clip.h"

namespace bl {

namespace {

bool layoutMakesSense(int sampleRate, int channels) { return sampleRate > 0 && (channels == 1 || channels == 2); }

}  // namespace

float AudioClip::length() const {
  return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.0f;
}

const std::vector<int16_t>& AudioClip::samples() const {
  if (source_) {
    // The source is taken out before it is called, so it is tried only once. After a failure the
    // clip stays empty, keeps its error, and later calls return the empty samples.
    SampleSource source = std::move(source_);
    source_ = nullptr;
    std::string error;
    std::vector<int16_t> made = source(error);
    // Samples count each channel separately: 1000 stereo frames make 2000 samples.
    const size_t expected = static_cast<size_t>(frames_) * static_cast<size_t>(channels);
    if (made.size() == expected) {
      samples_ = std::move(made);
    } else {
      loadError_ = !error.empty() ? error
                                  : "clip '" + assetName + "' was to have " + std::to_string(expected) +
                                        " samples but has " + std::to_string(made.size());
    }
  }
  return samples_;
}

void AudioClip::setSamples(std::vector<int16_t> samples) {
  // Dropping a source still waiting keeps it from overwriting these samples later.
  source_ = nullptr;
  loadError_.clear();
  samples_ = std::move(samples);
  frames_ = channels > 0 ? static_cast<int>(samples_.size()) / channels : 0;
}

std::shared_ptr<AudioClip> makeClip(std::string name, int sampleRate, int channels,
                                    std::vector<int16_t> samples) {
  // The layout test must come first, as it rules out a remainder by zero channels.
  if (!layoutMakesSense(sampleRate, channels) || samples.empty() ||
      samples.size() % static_cast<size_t>(channels) != 0) {
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->assetName = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  // Comes after channels is set, because setSamples divides by it to get the frame count.
  clip->setSamples(std::move(samples));
  return clip;
}

std::shared_ptr<AudioClip> makeLazyClip(std::string name, int sampleRate, int channels, int frames,
                                        AudioClip::SampleSource source) {
  if (!layoutMakesSense(sampleRate, channels) || frames <= 0 || !source) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->assetName = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  clip->frames_ = frames;
  clip->source_ = std::move(source);
  return clip;
}

}  // namespace bl
