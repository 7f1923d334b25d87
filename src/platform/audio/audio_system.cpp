/*
 * Opens OpenAL output on a sound device, on a loopback device or not at all, and lends OpenAL
 * sources and clip buffers to the voices. Audio sources and listeners are kept as plain pointers,
 * so they must be removed before they are destroyed. onBeginFrame advances the play positions and
 * onRender refreshes the mixes, with or without output. A null context is the sign of silence:
 * bind then returns false, and acquireSource and bufferFor return 0. A failed opening ends in that
 * same state through closeOutput.
 */
#include "platform/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace bl {
namespace {

template <class F>
F procAddress(ALCdevice* device, const char* name) {
  void* p = alcGetProcAddress(device, name);
  F f = nullptr;
  static_assert(sizeof(f) == sizeof(p));
  std::memcpy(&f, &p, sizeof(f));  // object to function pointer without a conditionally-supported cast
  return f;
}

}  // namespace

struct AudioSystem::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  LPALCDEVICEPAUSESOFT devicePause = nullptr;
  LPALCDEVICERESUMESOFT deviceResume = nullptr;
  struct Buffer {
    // Weak, so the cache does not keep a clip alive after its last user is gone.
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };
  std::map<const AudioClip*, Buffer> buffers;
  std::vector<ALuint> sources;      // every source made
  std::vector<ALuint> freeSources;  // made and not in use
};

AudioSystem::AudioSystem(Engine& engine, AudioSettings settings)
    : engine_(engine), settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {
  switch (settings_.output) {
    case AudioSettings::Output::Silent:
      engine_.log().info("audio: no sound output (headless): the game runs silent");
      break;
    case AudioSettings::Output::Device:
      openDevice();
      break;
    case AudioSettings::Output::Loopback:
      openLoopback();
      break;
  }
}

AudioSystem::~AudioSystem() {
  closeOutput();
}

bool AudioSystem::hasOutput() const {
  return impl_->context != nullptr;
}

void AudioSystem::openDevice() {
  // A null name asks OpenAL for its default device.
  const char* name = settings_.deviceName.empty() ? nullptr : settings_.deviceName.c_str();
  std::string which = name ? "'" + settings_.deviceName + "'" : std::string("the default sound device");
  impl_->device = alcOpenDevice(name);
  if (!impl_->device) {
    engine_.log().warning("audio: " + which + " could not be opened: the game runs silent");
    return;
  }
  startContext(nullptr);
  if (!impl_->context) {
    engine_.log().warning("audio: " + which + " opened but gave no context: the game runs silent");
    closeOutput();
    return;
  }
  // Without the extension both pointers stay null, and setPaused holds each source instead.
  if (alcIsExtensionPresent(impl_->device, "ALC_SOFT_pause_device")) {
    impl_->devicePause = procAddress<LPALCDEVICEPAUSESOFT>(impl_->device, "alcDevicePauseSOFT");
    impl_->deviceResume = procAddress<LPALCDEVICERESUMESOFT>(impl_->device, "alcDeviceResumeSOFT");
  }
}

void AudioSystem::openLoopback() {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    engine_.log().warning("audio: OpenAL has no loopback device: the game runs silent");
    return;
  }
  // Extension functions are looked up at run time, here with a null device because none is open
  // yet.
  auto open = procAddress<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
  auto supported = procAddress<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
  impl_->renderSamples = procAddress<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
  impl_->device = open && supported && impl_->renderSamples ? open(nullptr) : nullptr;
  const int rate = std::clamp(settings_.loopbackSampleRate, 8000, 192000);
  // The device is null whenever one of the three functions is missing, so the check of the device
  // keeps a null `supported` from being called.
  if (!impl_->device || !supported(impl_->device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    engine_.log().warning("audio: the loopback device could not be opened for stereo float at " +
                          std::to_string(rate) + " Hz: the game runs silent");
    closeOutput();
    return;
  }
  impl_->loopback = true;
  // No HRTF and no limiter: what comes out is the plain mix, so it can be measured.
  const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            rate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
  // The list is made of key and value pairs and ends at the single 0.
  startContext(attributes);
  if (!impl_->context) {
    engine_.log().warning("audio: the loopback device gave no context: the game runs silent");
    closeOutput();
  }
}

// Needs an open device. On failure the context stays null, which the callers test and clean up
// after.
void AudioSystem::startContext(const int* attributes) {
  impl_->context = alcCreateContext(impl_->device, attributes);
  if (!impl_->context) return;
  alcMakeContextCurrent(impl_->context);
  ALCint rate = 0;
  // The rate is read back because a device need not run at the rate that was asked for.
  alcGetIntegerv(impl_->device, ALC_FREQUENCY, 1, &rate);
  outputRate_ = rate;
  // Gain falls as the inverse of distance, with the distance clamped between each source's
  // reference and maximum. With OpenAL's default rolloff and a reference of 1 m, a source 4 m away
  // is heard at a quarter of its gain.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// The order matters: sources go before buffers, since a buffer still attached to a source cannot
// be deleted, and the context goes before its device. It also copes with a device that has no
// context, or with nothing open, and ends with a fresh Impl so that a second call finds nothing to
// free.
void AudioSystem::closeOutput() {
  if (impl_->context) {
    bind();
    if (!impl_->sources.empty()) {
      for (ALuint s : impl_->sources) alSourceStop(s);
      alDeleteSources(static_cast<ALsizei>(impl_->sources.size()), impl_->sources.data());
    }
    for (auto& [clip, buffer] : impl_->buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
  }
  if (impl_->device) alcCloseDevice(impl_->device);
  impl_ = std::make_unique<Impl>();
  outputRate_ = 0;
}

bool AudioSystem::bind() {
  if (!impl_->context) return false;
  // Several engines (tests) may each hold a context; OpenAL has one current context per process.
  if (alcGetCurrentContext() != impl_->context) alcMakeContextCurrent(impl_->context);
  return true;
}

void AudioSystem::setPaused(bool paused) {
  if (paused == paused_) return;
  if (paused && !impl_->loopback && impl_->devicePause && bind()) {
    // Clears an earlier error, so the check after the call tells only whether this pause worked.
    // If it did not, pausesDevice_ stays false and the sources are held one by one.
    alcGetError(impl_->device);
    impl_->devicePause(impl_->device);
    pausesDevice_ = alcGetError(impl_->device) == ALC_NO_ERROR;
  } else if (!paused && pausesDevice_) {
    impl_->deviceResume(impl_->device);
    pausesDevice_ = false;
  }
  // Set before the loop so that holdsSources() already gives the new answer when syncHold runs. A
  // paused device needs no holding, but resuming syncs the sources in both cases.
  paused_ = paused;
  if (paused && pausesDevice_) return;
  for (AudioSource* source : sources_) source->syncHold();
}

std::vector<float> AudioSystem::renderLoopback(int frames) {
  if (!impl_->loopback || !impl_->context || frames <= 0) return {};
  // Two floats a frame, left and right: 441 frames give 882 values.
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  impl_->renderSamples(impl_->device, out.data(), frames);
  return out;
}

void AudioSystem::onBeginFrame() {
  if (paused_) return;
  // Sound runs in real time: the game's time scale (pause menu, slow motion) does not slow it.
  const double seconds = engine_.time().unscaledDeltaTime();
  if (seconds <= 0) return;
  // advance must not add or remove sources, as that would change sources_ in the middle of the
  // loop.
  for (AudioSource* source : sources_) source->advance(seconds);
}

void AudioSystem::onRender() {
  if (listeners_.size() > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    engine_.log().warning("audio: " + std::to_string(listeners_.size()) + " audio listeners are enabled; '" +
                          listeners_.front()->object().path() + "' is the one heard from");
  }
  for (AudioSource* source : sources_) source->updateMix();
}

void AudioSystem::addSource(AudioSource& source) {
  // Adding a source twice has no effect, so it is advanced once a frame.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::removeSource(AudioSource& source) {
  std::erase(sources_, &source);
}

void AudioSystem::addListener(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
  std::erase(listeners_, &listener);
}

// With no listener enabled, sounds are heard from the origin, and listenerRotation leaves them
// unrotated.
Vec3 AudioSystem::listenerPosition() const {
  return listeners_.empty() ? Vec3{} : listeners_.front()->transform().position();
}

Quat AudioSystem::listenerRotation() const {
  return listeners_.empty() ? Quat::identity() : listeners_.front()->transform().rotation();
}

unsigned AudioSystem::acquireSource() {
  if (!bind()) return 0;
  // A released source is reused before a new one is made. It keeps the settings of its last use,
  // apart from the buffer, so the borrower has to set what it relies on.
  if (!impl_->freeSources.empty()) {
    ALuint s = impl_->freeSources.back();
    impl_->freeSources.pop_back();
    return s;
  }
  // Clears an older error that would otherwise be taken for a failure of alGenSources.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) {
    if (!warnedNoSources_) {
      warnedNoSources_ = true;
      engine_.log().warning("audio: out of OpenAL sources with " + std::to_string(impl_->sources.size()) +
                            " in use: further sounds play unheard");
    }
    return 0;
  }
  // Sources are placed relative to the listener: the listener's pose is applied when mixing.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  impl_->sources.push_back(s);
  return s;
}

void AudioSystem::releaseSource(unsigned source) {
  if (!source || !bind()) return;
  alSourceStop(source);
  // Detaching the buffer allows it to be deleted once its clip is gone.
  alSourcei(source, AL_BUFFER, 0);
  impl_->freeSources.push_back(source);
}

unsigned AudioSystem::bufferFor(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || !bind()) return 0;
  auto found = impl_->buffers.find(clip.get());
  // The address alone is not enough: a new clip may be allocated where a destroyed one was.
  // Locking the weak pointer and comparing tells them apart.
  if (found != impl_->buffers.end() && found->second.clip.lock() == clip) return found->second.id;
  // A clip that is gone is on no source any more (voices hold their clip), so its buffer can go.
  for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = impl_->buffers.erase(it);
    } else {
      ++it;
    }
  }
  // This may be where the samples are read or synthesised, so the first play of a clip can take
  // longer than later ones.
  const std::vector<int16_t>& samples = clip->samples();
  if (samples.empty()) {
    engine_.log().error("audio: clip '" + clip->assetName + "' has no samples (" + clip->loadError() +
                        "): it plays unheard");
    return 0;
  }
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) {
    // OpenAL places only mono buffers in space; a stereo clip is played without 3D positioning.
    const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->sampleRate);
    error = alGetError();
  }
  // Failures are not put in the cache, so the next call for this clip tries again.
  if (error != AL_NO_ERROR || id == 0) {
    engine_.log().error("audio: clip '" + clip->assetName + "' could not be given to OpenAL (error " +
                        std::to_string(error) + "): it plays unheard");
    if (id) alDeleteBuffers(1, &id);
    return 0;
  }
  impl_->buffers[clip.get()] = {clip, id};
  return id;
}

}  // namespace bl
