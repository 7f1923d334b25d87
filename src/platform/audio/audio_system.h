#pragma once
// Owns the OpenAL device and context and keeps every audio source's state.
//
// Play state is kept here, not read back from OpenAL: each voice's position
// advances by the real frame time scaled by its pitch, and a clip that does
// not loop stops when that position passes its end. So a game without a
// sound device (or headless) sees exactly the same sources playing, pausing
// and ending as one with sound; OpenAL only makes them heard.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

class AudioListener;
class AudioSource;
class Engine;
struct AudioClip;

struct AudioSettings {
  enum class Output {
    Device,    // the sound device; silent (with one warning) when it cannot be opened
    Silent,    // no output at all (headless)
    Loopback,  // OpenAL Soft's loopback device: output is rendered on demand (tests)
  };
  Output output = Output::Device;
  std::string deviceName;          // empty: the system's default device
  std::string assetsFolder;        // holds sounds/NAME.wav; empty: the game's assets folder
  std::string builtSoundsFolder;   // the built-in sounds as WAV files, made at build time; empty: see audio_module.h
  int loopbackSampleRate = 44100;  // Hz, stereo float output
};

class AudioSystem : public EngineSystem {
 public:
  AudioSystem(Engine& engine, AudioSettings settings);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  const AudioSettings& settings() const { return settings_; }
  // True when sound is actually produced (a device or the loopback is open).
  bool hasOutput() const;

  // Global pause of all audio output: sources keep their state and their
  // positions stop advancing; sources started meanwhile wait too.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // Loopback only: mixes the next `frames` frames of output as interleaved
  // stereo floats. Empty when the loopback device is not in use.
  std::vector<float> renderLoopback(int frames);
  int outputSampleRate() const { return outputRate_; }  // Hz

  // Engine hooks.
  void onBeginFrame() override;
  void onRender() override;

  // Source and listener side.
  void addSource(AudioSource& source);
  void removeSource(AudioSource& source);
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);
  // Makes this system's context current; false when there is no output.
  bool bind();
  // An OpenAL source ready to play, or 0 when there is no output (or none is left).
  unsigned acquireSource();
  void releaseSource(unsigned source);
  // The OpenAL buffer holding a clip's samples, made on first use; 0 when there is no output.
  unsigned bufferFor(const std::shared_ptr<AudioClip>& clip);
  // True while the global pause is done by holding each source (the device cannot pause itself).
  bool holdsSources() const { return paused_ && !pausesDevice_; }
  // Listener pose for working out where 3D sources are heard.
  Vec3 listenerPosition() const;
  Quat listenerRotation() const;
  Engine& engine() { return engine_; }

 private:
  struct Impl;
  void openDevice();
  void openLoopback();
  void startContext(const int* attributes);
  void closeOutput();

  Engine& engine_;
  AudioSettings settings_;
  std::unique_ptr<Impl> impl_;  // the OpenAL side: device, context, buffers, sources
  int outputRate_ = 0;
  bool paused_ = false;
  bool pausesDevice_ = false;
  bool warnedNoSources_ = false;
  bool warnedListeners_ = false;
  std::vector<AudioSource*> sources_;  // enabled sources, in the order they were enabled
  std::vector<AudioListener*> listeners_;
};

}  // namespace bl
