/*
 * Turns an AudioSource's public settings into voices: one main voice and a list of one-shots, each
 * with its own volume scale. Enabling registers the source with the audio system, which from then
 * on calls advance to move the play positions and updateMix to pass on changed settings. Playing
 * requires that registration, while stopping and pausing work on the voices directly.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace bl {
namespace {

// NaN and both infinities give the fallback, not the nearest bound; std::clamp alone would let NaN
// through.
float finiteClamp(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.readout("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .field("clip", &AudioSource::clip)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("mute", &AudioSource::mute)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .message("Play", &AudioSource::play)
      .message("Stop", &AudioSource::stop)
      .message("Pause", &AudioSource::pause)
      .message("UnPause", &AudioSource::unPause);
}

AudioSystem* AudioSource::audio() const {
  return engine().system<AudioSystem>();
}

void AudioSource::onEnable() {
  if (AudioSystem* system = audio()) {
    system->addSource(*this);
    registered_ = true;
  } else {
    engine().log().error("AudioSource on '" + object().path() +
                         "' cannot play: the audio module is not registered (registerAudioModule)");
  }
  // Comes after the registration because canPlay refuses while registered_ is false.
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  stop();
  if (registered_) {
    if (AudioSystem* system = audio()) system->removeSource(*this);
    registered_ = false;
  }
}

bool AudioSource::canPlay(const char* what) {
  if (!isActiveAndEnabled()) {
    engine().log().warning("AudioSource on '" + object().path() + "' cannot " + what +
                           " while it is disabled");
    return false;
  }
  // False without a word when there is no audio system, as onEnable has already logged that. A
  // true result is what lets the callers dereference audio().
  return registered_;
}

void AudioSource::play() {
  if (!canPlay("play")) return;
  if (!clip || clip->frameCount() == 0) {
    engine().log().warning("AudioSource on '" + object().path() + "' has " +
                           (clip ? "an empty clip '" + clip->assetName + "'" : std::string("no clip")) +
                           " to play");
    // Asking to play with nothing to play also ends what the main voice was playing.
    main_.stop();
    return;
  }
  main_.start(*audio(), clip, 0, mixFor(1, loop));
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!canPlay("play a one-shot")) return;
  if (!oneShot || oneShot->frameCount() == 0) {
    engine().log().warning("AudioSource on '" + object().path() + "' was given " +
                           (oneShot ? "an empty clip '" + oneShot->assetName + "'" : std::string("no clip")) +
                           " to play once");
    return;
  }
  OneShot shot;
  shot.volumeScale = finiteClamp(volumeScale, 0, 1, 1);
  shot.voice.start(*audio(), std::move(oneShot), 0, mixFor(shot.volumeScale, false));
  oneShots_.push_back(std::move(shot));
}

void AudioSource::stop() {
  main_.stop();
  oneShots_.clear();
}

void AudioSource::pause() {
  main_.pause();
  for (OneShot& shot : oneShots_) shot.voice.pause();
}

void AudioSource::unPause() {
  main_.resume();
  for (OneShot& shot : oneShots_) shot.voice.resume();
}

bool AudioSource::isPlaying() const {
  if (main_.playing()) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.voice.playing(); });
}

void AudioSource::advance(double realSeconds) {
  main_.advance(realSeconds);
  for (OneShot& shot : oneShots_) shot.voice.advance(realSeconds);
  // Only stopped one-shots are dropped, so paused ones stay until they are resumed or stop()
  // clears them.
  std::erase_if(oneShots_, [](const OneShot& s) { return s.voice.state() == Voice::State::Stopped; });
}

void AudioSource::updateMix() {
  if (main_.state() != Voice::State::Stopped) main_.setMix(mixFor(1, loop));
  for (OneShot& shot : oneShots_) shot.voice.setMix(mixFor(shot.volumeScale, false));
}

void AudioSource::syncHold() {
  main_.syncHold();
  for (OneShot& shot : oneShots_) shot.voice.syncHold();
}

VoiceMix AudioSource::mixFor(float volumeScale, bool loops) const {
  VoiceMix mix;
  mix.gain = mute ? 0.0f : finiteClamp(volume, 0, 1, 1) * volumeScale;
  mix.pitch = finiteClamp(pitch, 0, 3, 1);
  mix.loop = loops;
  mix.minDistance = finiteClamp(minDistance, 0.01f, 1e6f, 1);
  // Keeps the range in order: a minimum of 10 with a maximum of 5 becomes 10 for both.
  mix.maxDistance = std::max(mix.minDistance, finiteClamp(maxDistance, 0.01f, 1e6f, 500));
  const float blend = finiteClamp(spatialBlend, 0, 1, 0);
  if (blend > 0) {
    const AudioSystem* system = audio();
    // The offset is turned into the listener's own frame and then shortened by the blend. For an
    // unrotated listener, a source 10 m ahead at blend 0.5 is heard at z = 5, which becomes -5 for
    // OpenAL.
    Vec3 offset = transform().position() - system->listenerPosition();
    // Partly 3D sources are heard from part of the way towards their place.
    Vec3 heard = inverse(system->listenerRotation()) * offset * blend;
    mix.position = {heard.x, heard.y, -heard.z};  // OpenAL looks down -z; this engine looks down +z
  }
  return mix;
}

}  // namespace bl
