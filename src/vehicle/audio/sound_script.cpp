#include "vehicle/audio/sound_script.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "state/saved_progress.h"

namespace busline {

namespace {
constexpr float kOffLayerDipVolume = 0.4f;
constexpr float kOnLayerDipPitchDrop = 0.2f;
}  // namespace

void SoundScript::onFirstFrame() {
  if (SavedProgress(engine()).sfx() != 1) return;
  for (const char* name : {"Sounds", "Skid Sound AudioSource"}) {
    if (bl::Transform* child = transform().find(name)) child->object().setActive(false);
  }
}

void SoundScript::ChangeGear() {
  if (isChangingGear_ || !onSound || !offSound) return;
  isChangingGear_ = true;
  // What the on layer had is given back after the dip, so repeated gear changes neither silence it
  // for good nor walk its pitch down.
  onVolumeBefore_ = onSound->volume;
  onPitchBefore_ = onSound->pitch;
  offSound->volume = kOffLayerDipVolume;
  onSound->volume = 0;
  onSound->pitch = onPitchBefore_ - kOnLayerDipPitchDrop;
  startSequence(waitThenEndDip());
}

// A bus switched off during the dip loses the sequence: end the dip here instead.
void SoundScript::onDisable() {
  if (isChangingGear_) endDip();
}

bl::Sequence SoundScript::waitThenEndDip() {
  co_await bl::waitSeconds(kDipSeconds);
  endDip();
}

void SoundScript::endDip() {
  if (offSound) {
    offSound->volume = 0;
    offSound->pitch = kOffLayerPitch;
  }
  if (onSound) {
    onSound->volume = onVolumeBefore_;
    onSound->pitch = onPitchBefore_;
  }
  isChangingGear_ = false;
}

void SoundScript::describe(bl::TypeBuilder<SoundScript>& t) {
  t.field("onSound", &SoundScript::onSound);
  t.field("offSound", &SoundScript::offSound);
  t.readout("isChangingGear", [](const SoundScript& s) { return s.isChangingGear(); });
  t.message("ChangeGear", &SoundScript::ChangeGear);
}

}  // namespace busline
