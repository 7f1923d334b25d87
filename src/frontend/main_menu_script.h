#pragma once
// The main menu: makes the persistent ads manager on the first visit, offers
// an interstitial and the rate dialog on the way back from a level, and
// handles the play, settings, control-layout and outside-link buttons.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "state/sfx.h"

namespace busline {

class AdsManager;

class MainMenuScript : public bl::Component {
 public:
  static constexpr float kRateDialogAfterSeconds = 3;  // s after a return from a level
  static constexpr float kSkyRotation = 41;            // degrees

  bl::Ref<bl::Image> btnControls;
  std::shared_ptr<bl::Sprite> btnControlsEnabled, btnControlsDisabled;
  bl::Ref<bl::Image> steeringControls;
  std::shared_ptr<bl::Sprite> steeringControlsEnabled, steeringControlsDisabled;
  bl::Ref<bl::Object> settingsDialog;
  bl::Ref<bl::Object> rateDialog;
  bl::Ref<bl::Object> exitDialog;
  bl::Ref<Sfx> sfx;
  bl::Ref<bl::Object> sheet;
  std::vector<bl::Ref<bl::Object>> ui;
  std::vector<bl::Ref<bl::Object>> cutScenes;

  void PlayClicked();
  void FBLikedClicked();
  void RateUsClicked();
  void MoreAppsClicked();
  void ShowSettings();
  void HideSettings();
  void ControlsClicked(int num);

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<MainMenuScript>& t);

 private:
  bl::Sequence ShowRateDialog();
  void playClick();

  bl::Ref<AdsManager> adsManager;
};

}  // namespace busline
