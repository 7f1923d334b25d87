#pragma once
// The in-level settings panel of the heads-up display: a gear button that
// opens a strip with the sound switch and the two control-layout choices.
#include <utility>
#include <vector>

#include "level/pause_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "state/sfx.h"

namespace busline {

class InputManager;

class HUDSettings : public bl::Component {
 public:
  bl::Ref<bl::RectTransform> settingBtn;
  bl::Ref<bl::RectTransform> panel;
  bl::Ref<bl::Object> soundBtnsContainer;
  bl::Ref<bl::Object> soundOnBtn;
  bl::Ref<bl::Object> soundOffBtn;
  bl::Ref<PauseScript> pauseScript;
  bl::Ref<Sfx> sfx;
  bl::Ref<bl::Image> steeringControls;  // layout 2's choice
  bl::Ref<bl::Image> buttonControls;    // layout 1's choice
  std::vector<bl::Ref<bl::Object>> controls;
  bl::Ref<InputManager> inputManager;
  float closedWidth = 225;  // canvas units
  float openWidth = 900;
  // Opens the panel of the player's other options; optional.
  bl::Ref<bl::Object> optionsButton;

  void SettingsClicked();
  void TurnOffSound();
  void TurnOnSound();
  void ControlsClicked(int layout);

  bool panelIsOpen() const { return panelOpened; }

  void onEnable() override;

  static void describe(bl::TypeBuilder<HUDSettings>& t);

 private:
  void colourChoices();
  void scaleIn(const bl::Ref<bl::Object>& target, float delay);
  void scaleOut(const bl::Ref<bl::Object>& target, float delay);
  bl::Vec3 restScale(bl::Object& target);
  void playClick();

  bool panelOpened = false;
  int controlNum = 0;
  bool isShowinAnim = false;
  // Each button's size at rest, taken the first time it is scaled: a scale-in
  // that starts while the button is still small must not shrink it for good.
  std::vector<std::pair<bl::Ref<bl::Object>, bl::Vec3>> restScales_;
};

}  // namespace busline
