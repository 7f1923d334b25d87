#pragma once
// The level-failed screen. Opened (activated) by whichever part ended the
// level, with the reason in Constants::levelFailedText. On its first frame it
// hides the driving HUD, shows the level and the reason, asks for an
// interstitial and the banner and logs "Level_N_Failed"; then the buttons slide
// in with their swooshes, the frozen picture of the level appears and the
// "failed" title pops in with the fail sound. Every way out clears the level
// flags and goes through the loading scene.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "state/sfx.h"

namespace busline {

class AdsManager;

class LevelFailScript : public bl::Component {
 public:
  bl::Ref<bl::Text> levelText;
  bl::Ref<bl::Text> levelFailedText;
  bl::Ref<bl::Image> screenShot;  // the picture's frame, switched on after the buttons
  bl::Ref<bl::Object> failed;     // the title that pops in
  bl::Ref<bl::Object> gamePlayUI;
  bl::Ref<Sfx> sfx;
  bl::Ref<bl::RawImage> picture;  // where the frozen picture of the level goes; may be empty
  float menuDelay = 0.35f;        // s after opening before the buttons slide in
  float buttonX = -235;           // local x the buttons slide to
  std::string loadingScene = "LoadingScene";
  std::string mainMenuScene = "MainMenu";
  std::string levelListScene = "LevelSelection";

  void RestartClicked();
  void MainMenuClicked();
  void LevelsClicked();
  void WatchAdClicked() {}  // the rewind offer is the watch-video dialog's, before this screen

  void ShowMenu(float delay);
  void ShowFailed();
  void PlaySwooshSound(bl::Ref<bl::Object> button, float delay);

  void onFirstFrame() override;
  void onDisable() override;

  static void describe(bl::TypeBuilder<LevelFailScript>& t);

 private:
  void leaveTo(const std::string& scene);
  bl::Sequence showMenu(float delay);
  bl::Sequence showFailed();
  bl::Sequence playSwoosh(bl::Ref<bl::Object> button, float delay);
  bl::Sequence freezePicture();

  bl::Ref<bl::Object> menu;
  bl::Ref<AdsManager> adsManager;
  bl::Ref<bl::Object> pictureCamera_;
};

}  // namespace busline
