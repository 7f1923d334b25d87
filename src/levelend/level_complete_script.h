#pragma once
// The level-complete screen, switched on by the level-complete camera. On its
// first frame it rates the run (one to three stars from the level timer), pays
// the level's coins, adds the route's stars to the medals, unlocks the next
// level and saves all of it before any button is pressed; then the ads, the
// analytics event and the opening animation. Its buttons leave for the next
// level, a retry, the main menu or the level list.
//
// Layout it needs: a child "Dialog" with a child "Menu" whose children are the
// buttons (at rest at local x -238), an audio source of its own (the music).
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/sfx.h"

namespace busline {

class AdsManager;

class LevelCompleteScript : public bl::Component {
 public:
  static constexpr float kMenuRestX = -238;  // local x of the buttons once they are in

  bl::Ref<bl::Component> timer;  // the level timer; empty: the one on the object named `timerName`
  bl::Ref<bl::Text> levelText;
  bl::Ref<bl::Object> stars;  // the three rating stars, children 0 to 2
  bl::Ref<bl::Image> screenShot;
  bl::Ref<bl::Text> levelCoinsText;  // its object carries the coin sound
  bl::Ref<bl::Object> starsCountImg;
  bl::Ref<bl::Text> starsCountText;
  bl::Ref<bl::Object> rateDialog;
  bl::Ref<Sfx> sfx;  // empty: the scene's first Sfx
  std::string timerName = "Time";
  float showMenuDelay = 0.4f;  // s from the opening steps to the coins' pop
  std::string loadingScene = "LoadingScene";
  std::string mainMenuScene = "MainMenu";
  std::string levelListScene = "LevelSelection";
  std::string modeSelectionScene = "ModeSelection";

  void NextLevelClicked();
  void RestartClicked();
  void MainMenuClicked();
  void LevelsClicked();
  void FBShareClicked();
  void DisMissAnimation();

  int levelCoinsShown() const { return levelCoins; }

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<LevelCompleteScript>& t);

 private:
  bl::Sequence ShowMenu(float delay);
  bl::Sequence ShowRateDialog();
  float levelTimerSeconds();
  void slideMenuIn();
  void playClick();
  void logEvent(const std::string& name);
  void leaveTo(const std::string& scene);

  bl::Ref<bl::Object> menu;
  int levelCoins = 0;  // money after the reward
  bl::Ref<AdsManager> adsManager;
};

}  // namespace busline
