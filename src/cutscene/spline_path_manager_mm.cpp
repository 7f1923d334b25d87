/*
 * Ends the menu's cut-scene by applying the complete-lists and switching its own object off, and
 * records that it has been shown.
 */
#include "cutscene/spline_path_manager_mm.h"

#include "platform/core/object.h"
#include "state/saved_progress.h"

namespace busline {

void SplinePathManagerMM::describe(bl::TypeBuilder<SplinePathManagerMM>& t) {
  t.inherit<SplinePathDirector>()
      .field("delayToShowUI", &SplinePathManagerMM::delayToShowUI)
      .message("ShowUI", &SplinePathManagerMM::ShowUI);
}

// Holds the skip button back until an earlier run has saved the mark.
bool SplinePathManagerMM::maySkip() const {
  return SavedProgress(engine()).firstShow() == 1;
}

void SplinePathManagerMM::rememberShown() {
  SavedProgress(engine()).setFirstShow(1);
}

void SplinePathManagerMM::lastPathEnded() {
  // Saved before the delay, so quitting while the menu is still pending does not lose it.
  rememberShown();
  invoke("ShowUI", delayToShowUI);
}

void SplinePathManagerMM::handOverAtOnce() {
  rememberShown();
  ShowUI();
}

void SplinePathManagerMM::SkipButtonClicekd() {
  if (handedOver()) return;
  markHandedOver();
  hideSkipButton();
  if (mainCamera) mainCamera->setActive(true);
  ShowUI();
}

void SplinePathManagerMM::ShowUI() {
  applyCompleteLists();
  object().setActive(false);
}

}  // namespace busline
