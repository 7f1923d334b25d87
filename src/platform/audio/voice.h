#pragma once
// One sound being played: its clip, its play position and, when there is
// audio output, the OpenAL source that makes it heard. The position is the
// truth; the OpenAL source follows it.
#include <memory>

#include "platform/math/vec.h"

namespace bl {

class AudioSystem;
struct AudioClip;

// How a voice is heard; the owner works these out every frame.
struct VoiceMix {
  float gain = 1;   // 0..1
  float pitch = 1;  // playback speed factor, 0..3
  Vec3 position;    // relative to the listener, in OpenAL's axes (forward is -z)
  bool loop = false;
  float minDistance = 1;    // m; full gain up to this distance
  float maxDistance = 500;  // m; no further attenuation beyond
};

class Voice {
 public:
  enum class State { Stopped, Playing, Paused };

  Voice() = default;
  Voice(Voice&& other) noexcept;
  Voice& operator=(Voice&& other) noexcept;
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;
  ~Voice();

  // Plays `clip` from `offset` seconds (restarting if it was playing).
  void start(AudioSystem& system, std::shared_ptr<AudioClip> clip, float offset, const VoiceMix& mix);
  void stop();
  void pause();
  void resume();
  void seek(float seconds);
  // Moves the position on by `realSeconds` of real time at the current pitch;
  // a clip that does not loop stops at its end.
  void advance(double realSeconds);
  void setMix(const VoiceMix& mix);
  // Brings the OpenAL source in line after a global pause or resume.
  void syncHold();

  State state() const { return state_; }
  bool playing() const { return state_ == State::Playing; }
  float time() const { return static_cast<float>(time_); }  // s into the clip
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  bool heard() const { return source_ != 0; }

 private:
  void applyMix(const VoiceMix& mix, bool force);
  void releaseSource();

  AudioSystem* system_ = nullptr;  // set while playing or paused
  std::shared_ptr<AudioClip> clip_;
  State state_ = State::Stopped;
  double time_ = 0;  // s
  VoiceMix mix_;
  unsigned source_ = 0;  // OpenAL source, 0 when not heard
};

}  // namespace bl
