#pragma once
// The offer to carry on after a crash: yes plays a rewarded video and, once it
// pays, opens the rewind screen; no, or a video that does not pay (none
// available, skipped, failed), leads to the level-failed screen.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class AdsManager;

class WatchVideoDialogScript : public bl::Component {
 public:
  bl::Ref<bl::Object> dialog;
  bl::Ref<bl::Object> levelFailedDialog;  // may be empty
  bl::Ref<bl::Object> rewindUI;
  float shownY = -28;          // local y of the box on screen
  float hiddenY = -650;        // where it slides up from
  float goneY = -620;          // where "not now" slides it to
  float videoWaitSeconds = 8;  // a video that has not started by then is taken as failed

  void YesClicked();
  void NotNowClicked();
  void HideDialog();
  void CallBackMethod();
  void CheckVideoOutcome();

  void onFirstFrame() override;
  void onEnable() override;

  static void describe(bl::TypeBuilder<WatchVideoDialogScript>& t);

 private:
  bool videoReady() const;
  void openLevelFailed();

  bl::Ref<AdsManager> adsManager;
  bool rewarded_ = false;
  bool sawVideo_ = false;
  float waited_ = 0;
};

}  // namespace busline
