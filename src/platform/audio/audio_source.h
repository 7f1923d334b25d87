#pragma once
// Plays clips on an object: one main clip (play, pause, stop, loop) and any
// number of overlapping one-shots. 2D by default; with spatialBlend 1 it is
// heard from the object's position. Disabling it stops everything it plays.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace bl {

class AudioSystem;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool playOnAwake = true;  // plays the clip each time the source is enabled
  bool loop = false;
  float volume = 1;         // 0..1
  float pitch = 1;          // playback speed factor, 0..3 (2 = an octave up, twice as fast)
  float spatialBlend = 0;   // 0 = 2D, 1 = 3D at the object's position
  bool mute = false;        // keeps playing, unheard
  float minDistance = 1;    // m; full volume up to here (3D)
  float maxDistance = 500;  // m; no further attenuation beyond (3D)

  // Plays `clip` from the start (restarting it if it plays).
  void play();
  // Plays another clip once over whatever plays; stop() and pause() include it.
  void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void stop();
  void pause();
  void unPause();
  // True while the clip or a one-shot plays (also during a global pause).
  bool isPlaying() const;
  bool isPaused() const { return main_.state() == Voice::State::Paused; }
  // Position in the main clip, s.
  float time() const { return main_.time(); }
  void setTime(float seconds) { main_.seek(seconds); }
  // Overlapping one-shots still sounding.
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  static void describe(TypeBuilder<AudioSource>& t);

  void onEnable() override;
  void onDisable() override;

  // Audio system side.
  void advance(double realSeconds);
  void updateMix();
  void syncHold();

 private:
  VoiceMix mixFor(float volumeScale, bool loops) const;
  AudioSystem* audio() const;
  bool canPlay(const char* what);

  Voice main_;
  struct OneShot {
    Voice voice;
    float volumeScale = 1;
  };
  std::vector<OneShot> oneShots_;
  bool registered_ = false;
};

}  // namespace bl
