#pragma once
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace bl::audio_test {

constexpr double kFrame = 1.0 / 60;  // s

// Tests open the OpenAL null backend when they ask for a device, also when run outside CTest.
inline void useNullSoundDriver() {
  setenv("ALSOFT_DRIVERS", "null", 0);
}

inline std::shared_ptr<AudioClip> sineClip(float hz, float seconds, int rate = 22050,
                                           float amplitude = 0.5f) {
  std::vector<int16_t> samples(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(6.283185307 * hz * i / rate)));
  }
  return makeClip("sine", rate, 1, std::move(samples));
}

inline void runFor(Engine& engine, double seconds) {
  const int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) engine.runFrame(kFrame);
}

// One channel (0 = left, 1 = right) of interleaved stereo.
inline std::vector<float> channel(const std::vector<float>& stereo, int which) {
  std::vector<float> out;
  for (size_t i = static_cast<size_t>(which); i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

inline double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Frequency of a steady tone from its sign changes.
inline double toneHz(const std::vector<float>& s, int rate) {
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return crossings / 2.0 / (static_cast<double>(s.size()) / rate);
}

// An engine with audio and one object carrying an AudioSource (not playing on enable).
struct AudioFixture {
  explicit AudioFixture(AudioSettings settings) {
    useNullSoundDriver();
    registerAudioModule(engine, std::move(settings));
    object = engine.createObject("Speaker");
    source = object->addComponent<AudioSource>();
    source->playOnAwake = false;
  }
  AudioSystem& audio() { return *engine.system<AudioSystem>(); }

  Engine engine;
  Object* object = nullptr;
  AudioSource* source = nullptr;
};

inline AudioSettings loopbackSettings() {
  AudioSettings s;
  s.output = AudioSettings::Output::Loopback;
  return s;
}

}  // namespace bl::audio_test
