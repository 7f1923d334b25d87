#pragma once
// The pause menu, on the level scene's pause object (off during play). Pausing
// holds the bus and slides the dialog in, after which game time nearly stops;
// resuming slides it out and gives the bus back as it was: a bus held still by
// a pick-up, refuel or rewind sequence stays held, a moving bus keeps its speed.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "state/sfx.h"

namespace busline {

class AdsManager;

// On the heads-up pause button: the pause object is off during play and so
// takes no messages; this switches it on first, as the back key does.
class PauseOpener : public bl::Component {
 public:
  bl::Ref<bl::Object> pauseDialog;

  void PauseClicked();

  static void describe(bl::TypeBuilder<PauseOpener>& t);
};

class PauseScript : public bl::Component {
 public:
  enum class State { Hidden, SlidingIn, Paused, SlidingOut };

  bl::Ref<bl::Object> dialog;
  bl::Ref<bl::Text> levelText;
  bl::Ref<bl::Text> objText;
  bl::Ref<bl::Image> steeringControls;  // layout 2's choice
  bl::Ref<bl::Image> buttonControls;    // layout 1's choice
  bl::Ref<bl::Image> sfxBtn;
  bl::Ref<bl::Image> mfxBtn;
  std::shared_ptr<bl::Sprite> steeringControlSelected, steeringControlDisabled;
  std::shared_ptr<bl::Sprite> buttonControlSelected, buttonControlDisabled;
  std::shared_ptr<bl::Sprite> sfxEnabled, sfxDisabled, mfxEnabled, mfxDisabled;
  std::vector<bl::Ref<bl::Object>> controls;  // entry 0 = layout 1
  bl::Ref<bl::Object> gamePlayUI;
  bl::Ref<Sfx> sfx;                  // empty: the scene's first Sfx
  float pausedTimeScale = 0.00005f;  // not 0, so waits and tweens still creep on
  float hiddenY = -650;              // local y of the dialog when out of sight
  std::string loadingScene = "LoadingScene";
  std::string mainMenuScene = "MainMenu";
  std::string levelListScene = "LevelSelection";
  std::string inputManagerName = "InputManager";

  void PauseClicked();
  void ResumeClicked();
  void RestartClicked();
  void MainMenuClicked();
  void LevelsClicked();
  void ButtonControlsClicked();
  void SfxClicked();
  void MfxClicked();
  void ControlsClicked(int layout);
  void PauseEverything();
  void HideDialog();

  State state() const { return state_; }

  void onFirstFrame() override;
  void onEnable() override;

  static void describe(bl::TypeBuilder<PauseScript>& t);

 private:
  void playClick();
  void slideIn();
  void showLayoutLooks();
  void leaveTo(const std::string& scene);
  void findAds();
  bl::Object* findBus();
  bl::Object* soundsOf(bl::Object* bus) const;

  bl::Ref<bl::Object> car;
  int controlNum = 0;
  bl::Ref<AdsManager> adsManager;
  State state_ = State::Hidden;
  bool holdingBus_ = false;  // the bus's own state below is remembered and not yet given back
  // The bus as the pause found it, given back on resume.
  bool heldKinematic_ = false;
  bool heldSoundsOn_ = true;
  bl::Vec3 heldVelocity_;
  bl::Vec3 heldAngularVelocity_;
};

}  // namespace busline
