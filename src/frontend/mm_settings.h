#pragma once
// The main menu's fold-out settings: a gear button slides a panel out with
// the sound switch and the two control-layout choices (the chosen one green).
// A click during the 0.4 s open or close animation is ignored.
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "state/sfx.h"

namespace busline {

class MMSettings : public bl::Component {
 public:
  bl::Ref<bl::RectTransform> settingBtn;
  bl::Ref<bl::RectTransform> panel;
  bl::Ref<bl::Object> soundBtnsContainer;
  bl::Ref<bl::Object> soundOnBtn;
  bl::Ref<bl::Object> soundOffBtn;
  bl::Ref<Sfx> sfx;
  bl::Ref<bl::Image> steeringControls;  // layout 2
  bl::Ref<bl::Image> buttonControls;    // layout 1
  float closedY = 11;                   // canvas units, the panel's anchored y when in
  float openY = 74;                     // canvas units, when out
  // Opens the panel of the player's other options; optional.
  bl::Ref<bl::Object> optionsButton;

  void SettingsClicked();
  void TurnOffSound();
  void TurnOnSound();
  void ControlsClicked(int _controlNum);
  void ScaleInAnim(bl::Object* image, float delay);
  void ScaleOutAnim(bl::Object* image, float delay);

  bool panelIsOpen() const { return panelOpened; }

  void onEnable() override;

  static void describe(bl::TypeBuilder<MMSettings>& t);

 private:
  void tintChoices();
  bl::Vec3 restScale(bl::Object& target);

  bool panelOpened = false;
  int controlNum = 0;
  bool isShowinAnim = false;
  // Sizes at rest, taken at the first pop-in: a pop-in that starts while the
  // button is still small must not shrink it for good.
  std::vector<std::pair<bl::Ref<bl::Object>, bl::Vec3>> restScales_;
};

}  // namespace busline
