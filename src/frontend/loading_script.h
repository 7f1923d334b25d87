#pragma once
// The loading screen between scenes: takes the banner down, shows the native
// ad, and after a fixed 4 s loads the scene named in Constants::SceneToLoad.
// The wait is in game time, so the screen first puts the time scale back to 1
// (a level left in slow motion or paused would stretch it). A name that no
// scene has sends the player to the main menu instead of leaving them here.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class AdsManager;

class LoadingScript : public bl::Component {
 public:
  static constexpr float kShowSeconds = 4;  // s of game time on the loading screen

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<LoadingScript>& t);

 private:
  bl::Sequence ReplaceScene();

  bl::Ref<AdsManager> adsManager;
};

}  // namespace busline
