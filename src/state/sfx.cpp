/*
 * Sends sounds through one audio source that onCreate looks up on the component's own object, plus
 * extra sources added on demand, and shares a single music object between players. The switches
 * are read afresh from SavedProgress on each call, so a change made on one screen holds for the
 * others without any notice. onCreate has to run first, since it fills the handles audioSource and
 * music; either may stay empty, and code that uses them tests for that. Delayed sounds and volume
 * fades are handed to the tween module and finish after the call has returned.
 */
#include "state/sfx.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"
#include "state/saved_progress.h"

namespace busline {

namespace {

constexpr const char* kMusicTag = "Music";
constexpr const char* kMusicName = "Music";
constexpr const char* kMusicTemplate = "Prefabs/Music";
constexpr float kFadeOutSeconds = 0.15f;  // s

}  // namespace

void Sfx::describe(bl::TypeBuilder<Sfx>& t) {
  // PlayButtonSound is overloaded, so the cast has to select the version without arguments; a bare
  // member pointer would be ambiguous.
  t.field("sfxBtn", &Sfx::sfxBtn)
      .field("mfxBtn", &Sfx::mfxBtn)
      .field("sfxEnabled", &Sfx::sfxEnabled)
      .field("sfxDisabled", &Sfx::sfxDisabled)
      .field("mfxEnabled", &Sfx::mfxEnabled)
      .field("mfxDisabled", &Sfx::mfxDisabled)
      .field("buttonSound", &Sfx::buttonSound)
      .field("playBgMusic", &Sfx::playBgMusic)
      .message("PlayButtonSound", static_cast<void (Sfx::*)()>(&Sfx::PlayButtonSound))
      .message("PauseSoundEffect", &Sfx::PauseSoundEffect)
      .message("ResumeSoundEffect", &Sfx::ResumeSoundEffect)
      .message("StopSoundEffect", &Sfx::StopSoundEffect)
      .message("StopAllSoundEffect", &Sfx::StopAllSoundEffect)
      .message("FadeOutSoundEffect", &Sfx::FadeOutSoundEffect)
      .message("SfxClicked", &Sfx::SfxClicked)
      .message("MfxClicked", &Sfx::MfxClicked)
      .message("SetSfxAndMfxButtons", &Sfx::SetSfxAndMfxButtons);
}

void Sfx::onCreate() {
  audioSource = object().getComponent<bl::AudioSource>();
  if (!audioSource) {
    engine().log().error("Sfx on '" + object().path() +
                         "' has no AudioSource on its object: its sounds stay silent");
  }
  // Done before the music, so that the early return below still leaves the buttons showing the
  // saved state.
  SetSfxAndMfxButtons();
  findOrMakeMusic();
  if (!music) return;
  // The music object survives scene loads, so a screen that wants no music must stop what an
  // earlier screen started. Stored value 0 with playBgMusic true plays; stored value 1, or
  // playBgMusic false, stops.
  if (SavedProgress(engine()).mfx() == 0 && playBgMusic) {
    music->play();
  } else {
    music->stop();
  }
}

// Leaves music empty when the template cannot be made or the object has no AudioSource; onCreate
// and MfxClicked test for this.
void Sfx::findOrMakeMusic() {
  bl::Engine& e = engine();
  bl::Object* musicObject = e.findWithTag(kMusicTag);
  if (!musicObject) {
    musicObject = e.instantiate(kMusicTemplate);
    if (!musicObject) {
      e.log().error("Sfx on '" + object().path() + "': the music template '" + kMusicTemplate +
                    "' could not be made; no music");
      return;
    }
    musicObject->setName(kMusicName);
    // The next player finds it by this tag; without it every screen would add one more.
    musicObject->setTag(kMusicTag);
    // Without this a scene load would take the music object with it and the tune would break off
    // between screens.
    e.keepAcrossLoads(musicObject);
  }
  music = musicObject->getComponent<bl::AudioSource>();
  if (!music) {
    e.log().error("Sfx on '" + object().path() + "': the music object '" + musicObject->path() +
                  "' has no AudioSource; no music");
  }
}

// Only 0 counts as on; any other stored value silences effects.
bool Sfx::effectsOn() const {
  return SavedProgress(engine()).sfx() == 0;
}

bool Sfx::IsSoundEnabled() const {
  return !effectsOn();
}

// Returns null after logging when there is no source, so callers must test the result. The
// operation text only tells the log which call it was.
bl::AudioSource* Sfx::mainSource(const char* operation) const {
  bl::AudioSource* source = audioSource.get();
  if (!source) {
    engine().log().warning("Sfx on '" + object().path() + "': " + operation + " has no AudioSource to use");
  }
  return source;
}

// Does not look at the effects switch: callers test it first, and SfxClicked depends on being able
// to skip that test.
void Sfx::playOnce(const std::shared_ptr<bl::AudioClip>& clip) {
  if (bl::AudioSource* source = mainSource("playing a sound")) source->playOneShot(clip);
}

void Sfx::PlayButtonSound() {
  if (effectsOn()) playOnce(buttonSound);
}

void Sfx::PlayButtonSound(std::string) {
  PlayButtonSound();
}

void Sfx::PlaySoundEffect(std::shared_ptr<bl::AudioClip> clip) {
  if (effectsOn()) playOnce(clip);
}

void Sfx::PlaySoundEffect(std::string, std::shared_ptr<bl::AudioClip> clip) {
  PlaySoundEffect(std::move(clip));
}

void Sfx::PlaySoundEffect(std::shared_ptr<bl::AudioClip> clip, float delaySeconds) {
  // Tested before anything is scheduled, so a call made while effects are off leaves no pending
  // tween.
  if (!effectsOn()) return;
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens) {
    engine().log().error("Sfx on '" + object().path() +
                         "': a delayed sound needs the tween module; not played");
    return;
  }
  // The handle, not this component: the object may outlive the player.
  tweens->delayedCall(&object(), delaySeconds, [source = audioSource, clip = std::move(clip)] {
    // The lambda shares ownership of the clip, so the clip lives through the delay even if the
    // caller drops it; the source may be gone by then and is tested.
    if (source) source->playOneShot(clip);
  });
}

bl::Ref<bl::AudioSource> Sfx::PlaySoundEffect(std::shared_ptr<bl::AudioClip> clip, bool loop) {
  // A source of its own lets this sound loop or stop without disturbing the main source, which the
  // one-shots and fades share.
  auto* source = object().addComponent<bl::AudioSource>();
  // Started by this call alone, not again each time the object is switched on.
  source->playOnAwake = false;
  // With effects off, clip and loop are not set either, so the returned source is still a valid
  // handle but carries nothing to play.
  if (effectsOn()) {
    source->clip = std::move(clip);
    source->loop = loop;
    source->play();
  }
  return source;
}

void Sfx::PlaySoundEffectFade(std::shared_ptr<bl::AudioClip> clip, float startVal, float endVal,
                              float durationSeconds, bool loop) {
  if (!effectsOn()) return;
  bl::AudioSource* source = mainSource("a fading sound");
  if (!source) return;
  // Set before playback starts, so the sound does not begin at whatever volume the main source had
  // before.
  source->volume = startVal;
  if (loop) {
    // A loop needs the clip on the source itself, because a one-shot plays once; this replaces the
    // clip the main source held.
    source->loop = true;
    source->clip = std::move(clip);
    source->play();
  } else {
    source->playOneShot(std::move(clip));
  }
  if (auto* tweens = engine().system<bl::TweenSystem>()) {
    // The tween acts on the source and not on the clip, and the source keeps endVal when it ends.
    // Without the tween module the sound still plays, at startVal.
    tweens->value(&object(), startVal, endVal, durationSeconds).setOnUpdate([target = audioSource](float v) {
      if (target) target->volume = v;
    });
  } else {
    engine().log().error("Sfx on '" + object().path() + "': fading needs the tween module; the volume stays");
  }
}

// Pause, resume and stop ignore the effects switch, so a sound started before the switch went off
// can still be controlled.
void Sfx::PauseSoundEffect() {
  if (bl::AudioSource* source = mainSource("pause")) source->pause();
}

void Sfx::ResumeSoundEffect() {
  if (bl::AudioSource* source = mainSource("resume")) source->unPause();
}

void Sfx::StopSoundEffect() {
  if (bl::AudioSource* source = mainSource("stop")) source->stop();
}

void Sfx::StopAllSoundEffect() {
  for (bl::AudioSource* source : object().getComponents<bl::AudioSource>()) source->stop();
}

void Sfx::FadeOutSoundEffect() {
  bl::AudioSource* source = mainSource("fade out");
  if (!source) return;
  auto* tweens = engine().system<bl::TweenSystem>();
  if (!tweens) {
    engine().log().error("Sfx on '" + object().path() + "': fading needs the tween module; the volume stays");
    return;
  }
  // The fade starts from 1 whatever the volume was before.
  tweens->value(&object(), 1, 0, kFadeOutSeconds)
      .setOnUpdate([target = audioSource](float v) {
        if (target) target->volume = v;
      })
      .setOnComplete([target = audioSource] {
        // Without this later sounds on the main source would play at volume 0.
        if (target) target->volume = 1;
      });
}

// A stored 1 becomes 0 with a click sound and the enabled look; the next press stores 1 again,
// silently.
void Sfx::SfxClicked() {
  SavedProgress progress(engine());
  if (progress.sfx() == 1) {
    // The click confirms that sound is back on, so it skips the switch.
    playOnce(buttonSound);
    progress.setSfx(0);
    show(sfxBtn, sfxEnabled);
  } else {
    // Only new effects are held back from here on; those already running are not stopped.
    progress.setSfx(1);
    show(sfxBtn, sfxDisabled);
  }
}

// Music runs continuously, so storing the switch is not enough: it is also started or stopped at
// once, if the music object was found.
void Sfx::MfxClicked() {
  SavedProgress progress(engine());
  if (progress.mfx() == 1) {
    progress.setMfx(0);
    show(mfxBtn, mfxEnabled);
    if (music) music->play();
  } else {
    progress.setMfx(1);
    show(mfxBtn, mfxDisabled);
    if (music) music->stop();
  }
}

void Sfx::SetSfxAndMfxButtons() {
  SavedProgress progress(engine());
  if (progress.sfx() == 1) show(sfxBtn, sfxDisabled);
  if (progress.mfx() == 1) show(mfxBtn, mfxDisabled);
}

void Sfx::show(const bl::Ref<bl::Image>& button, const std::shared_ptr<bl::Sprite>& look) {
  // A screen without the switch, or a look left unset, keeps what it shows.
  if (button && look) button->sprite = look;
}

}  // namespace busline
