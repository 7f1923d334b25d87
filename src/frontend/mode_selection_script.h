#pragma once
// The easy / pro choice before the level list. Pro mode stays locked (a
// dialog says so) until more than 12 levels are unlocked.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "state/sfx.h"

namespace busline {

class AdsManager;

class ModeSelectionScript : public bl::Component {
 public:
  static constexpr int kProModeAfterLevels = 12;  // unlocked levels needed beyond which pro opens

  bl::Ref<bl::Object> easyModeGlow;
  bl::Ref<bl::Object> proModeGlow;
  bl::Ref<Sfx> sfx;
  bl::Ref<bl::Object> modeLockedDialog;

  void EasyModeClicked();
  void ProModeClicked();
  void PlayClicked();
  void OkClicked();
  void BackClicked();

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<ModeSelectionScript>& t);

 private:
  void playClick();

  bl::Ref<AdsManager> adsManager;
  bool easyModeSelected = true;
};

}  // namespace busline
