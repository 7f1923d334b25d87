#pragma once
// A full-screen cover that starts opaque each time it is switched on, holds,
// fades out and switches itself off: switching it off and on replays it. The
// cut-scene hides its camera jumps with it, the bus stops their camera cuts.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class SheetFade : public bl::Component {
 public:
  float holdSeconds = 0.3f;  // s fully dark before the fade
  float fadeSeconds = 1.2f;  // s from dark to clear

  void onEnable() override;
  void onDisable() override;

  static void describe(bl::TypeBuilder<SheetFade>& t);

 private:
  void FadeDone();
};

}  // namespace busline
