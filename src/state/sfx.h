#pragma once
// The sound-effect and music player every screen uses. It honours the two
// sound switches of the saved progress at the moment of each call: effects
// play only while "Sfx" is 0, the music only while "Mfx" is 0.
//
// It also owns the menu music: one object named and tagged "Music", made from
// the template "Prefabs/Music" by the first player that finds none, and kept
// across scene loads.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace busline {

class Sfx : public bl::Component {
 public:
  bl::Ref<bl::Image> sfxBtn;                            // this screen's sound-effects switch, optional
  bl::Ref<bl::Image> mfxBtn;                            // this screen's music switch, optional
  std::shared_ptr<bl::Sprite> sfxEnabled, sfxDisabled;  // looks of sfxBtn with effects on / off
  std::shared_ptr<bl::Sprite> mfxEnabled, mfxDisabled;  // looks of mfxBtn with music on / off
  std::shared_ptr<bl::AudioClip> buttonSound;           // the click
  bool playBgMusic = false;                             // this screen plays the menu music

  void PlayButtonSound();
  void PlayButtonSound(std::string logEvent);  // logEvent is not used
  void PlaySoundEffect(std::shared_ptr<bl::AudioClip> clip);
  // The switch is read now, not when the clip plays.
  void PlaySoundEffect(std::shared_ptr<bl::AudioClip> clip, float delaySeconds);
  // A new source on this object, every time; started (looping if asked) only
  // while effects are on, else returned silent and unstarted.
  bl::Ref<bl::AudioSource> PlaySoundEffect(std::shared_ptr<bl::AudioClip> clip, bool loop);
  void PlaySoundEffect(std::string logEvent, std::shared_ptr<bl::AudioClip> clip);  // logEvent is not used
  // Plays on the main source and tweens its volume from startVal to endVal.
  void PlaySoundEffectFade(std::shared_ptr<bl::AudioClip> clip, float startVal, float endVal,
                           float durationSeconds, bool loop);
  void PauseSoundEffect();
  void ResumeSoundEffect();
  void StopSoundEffect();
  // Every source on this object, also those PlaySoundEffect(clip, loop) added.
  void StopAllSoundEffect();
  // Main source volume 1 to 0 over 0.15 s, then back to 1; nothing is stopped.
  void FadeOutSoundEffect();

  // Button handlers flipping the switches; each button shows the new state.
  void SfxClicked();
  void MfxClicked();
  // Shows the off looks of the switches that are off; the on looks are the
  // screen's own, so nothing is set for a switch that is on.
  void SetSfxAndMfxButtons();
  // True while effects are OFF ("Sfx" not 0); callers rely on this reading.
  bool IsSoundEnabled() const;

  void onCreate() override;

  static void describe(bl::TypeBuilder<Sfx>& t);

 private:
  bool effectsOn() const;
  void findOrMakeMusic();
  bl::AudioSource* mainSource(const char* operation) const;
  void playOnce(const std::shared_ptr<bl::AudioClip>& clip);
  static void show(const bl::Ref<bl::Image>& button, const std::shared_ptr<bl::Sprite>& look);

  bl::Ref<bl::AudioSource> audioSource;  // on this object
  bl::Ref<bl::AudioSource> music;        // on the "Music" object
};

}  // namespace busline
