#pragma once
// The boot scene's starter: paces the app to 60 frames a second, turns
// anti-aliasing off on a device with less than 3500 MB, and 1.5 s later opens
// the main menu directly (not through the loading screen).
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class MainLoadingScene : public bl::Component {
 public:
  static constexpr int kLowMemoryMb = 3500;  // MB; below this, no anti-aliasing
  static constexpr float kMenuAfterSeconds = 1.5f;

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<MainLoadingScene>& t);

 private:
  bl::Sequence LoadScene();
};

}  // namespace busline
