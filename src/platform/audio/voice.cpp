/*
 * Keeps a play position in seconds and, when a source can be had, makes an OpenAL source follow
 * it. start takes the clip and the source, advance moves the position on, and stop gives both
 * back. Without a source the voice still runs through its clip, so state and time do not depend on
 * audio output. Once started, a voice calls system_->bind() before its own AL calls; if that
 * fails, only the AL work is skipped.
 */
#include "platform/audio/voice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"

namespace bl {

Voice::Voice(Voice&& other) noexcept {
  *this = std::move(other);
}

Voice& Voice::operator=(Voice&& other) noexcept {
  if (this != &other) {
    // Must come first: the old source has to go back to the system it came from, and system_ is
    // overwritten next.
    releaseSource();
    system_ = std::exchange(other.system_, nullptr);
    clip_ = std::move(other.clip_);
    state_ = std::exchange(other.state_, State::Stopped);
    time_ = std::exchange(other.time_, 0);
    mix_ = other.mix_;
    // With source 0 and no system, the moved-from voice gives nothing back when it is destroyed.
    source_ = std::exchange(other.source_, 0u);
  }
  return *this;
}

Voice::~Voice() {
  releaseSource();
}

void Voice::start(AudioSystem& system, std::shared_ptr<AudioClip> clip, float offset, const VoiceMix& mix) {
  stop();
  if (!clip || clip->frameCount() == 0) return;
  system_ = &system;
  clip_ = std::move(clip);
  state_ = State::Playing;
  time_ = std::clamp(static_cast<double>(offset), 0.0, static_cast<double>(clip_->length()));
  mix_ = mix;
  source_ = system.acquireSource();
  // The voice stays Playing without a source; advance still counts its time.
  if (!source_) return;
  unsigned buffer = system.bufferFor(clip_);
  if (!buffer) {
    releaseSource();
    return;
  }
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  // mix_ already equals mix here, so without force no value would differ and none would reach the
  // source.
  applyMix(mix, true);
  alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(time_));
  // While sources are held the source is only prepared; syncHold starts it later.
  if (!system.holdsSources()) alSourcePlay(source_);
}

void Voice::stop() {
  releaseSource();
  clip_.reset();
  system_ = nullptr;
  state_ = State::Stopped;
  time_ = 0;
}

void Voice::pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (source_ && system_->bind()) alSourcePause(source_);
}

void Voice::resume() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  syncHold();
}

void Voice::seek(float seconds) {
  if (state_ == State::Stopped) return;
  time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip_->length()));
  if (!source_ || !system_->bind()) return;
  ALint alState = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &alState);
  alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(time_));
  // A source that reached its end a little before the position did needs starting again.
  if (alState == AL_STOPPED && state_ == State::Playing && !system_->holdsSources()) alSourcePlay(source_);
}

void Voice::advance(double realSeconds) {
  if (state_ != State::Playing) return;
  time_ += realSeconds * mix_.pitch;
  const double length = clip_->length();
  if (time_ < length) return;
  if (mix_.loop) {
    // Keeps the overshoot so loops stay in time: with a length of 2 s, 2.05 becomes 0.05.
    time_ = std::fmod(time_, length);
  } else {
    stop();
  }
}

void Voice::setMix(const VoiceMix& mix) {
  if (state_ == State::Stopped) return;
  // applyMix compares against the old mix_, so mix_ may only be replaced afterwards.
  if (source_ && system_->bind()) applyMix(mix, false);
  mix_ = mix;
}

void Voice::syncHold() {
  // A voice paused on its own is left alone, so a global resume does not start it.
  if (state_ != State::Playing || !source_ || !system_->bind()) return;
  if (system_->holdsSources()) {
    alSourcePause(source_);
    return;
  }
  ALint alState = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &alState);
  // A stopped source has already played to its end: starting it would replay it from the start.
  if (alState == AL_PAUSED || alState == AL_INITIAL) alSourcePlay(source_);
}

void Voice::applyMix(const VoiceMix& mix, bool force) {
  if (force || mix.gain != mix_.gain) alSourcef(source_, AL_GAIN, mix.gain);
  if (force || mix.pitch != mix_.pitch) alSourcef(source_, AL_PITCH, mix.pitch);
  if (force || mix.position != mix_.position)
    alSource3f(source_, AL_POSITION, mix.position.x, mix.position.y, mix.position.z);
  if (force || mix.loop != mix_.loop) alSourcei(source_, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
  if (force || mix.minDistance != mix_.minDistance)
    alSourcef(source_, AL_REFERENCE_DISTANCE, mix.minDistance);
  if (force || mix.maxDistance != mix_.maxDistance) alSourcef(source_, AL_MAX_DISTANCE, mix.maxDistance);
}

void Voice::releaseSource() {
  if (source_ && system_) system_->releaseSource(source_);
  source_ = 0;
}

}  // namespace bl
