#pragma once
// Keeps the bus quiet when the player has switched sound effects off, and
// gives the engine a short gear-change dip: the on-throttle layer drops out
// for a tenth of a second while the off-throttle layer fills in, then both
// go back to how they were. Sits on the bus.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class SoundScript : public bl::Component {
 public:
  static constexpr float kDipSeconds = 0.1f;
  static constexpr float kOffLayerPitch = 1.2f;  // where the off layer rests after a dip

  bl::Ref<bl::AudioSource> onSound;   // the on-throttle engine layer
  bl::Ref<bl::AudioSource> offSound;  // the off-throttle engine layer

  // The gear-change dip; ignored while one is under way.
  void ChangeGear();
  bool isChangingGear() const { return isChangingGear_; }

  void onFirstFrame() override;
  void onDisable() override;

  static void describe(bl::TypeBuilder<SoundScript>& t);

 private:
  bl::Sequence waitThenEndDip();
  void endDip();

  bool isChangingGear_ = false;
  float onVolumeBefore_ = 0, onPitchBefore_ = 1;  // the on layer before the dip
};

}  // namespace busline
