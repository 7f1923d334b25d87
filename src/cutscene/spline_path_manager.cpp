/*
 * Ends the level's cut-scene by opening the objective, either after a delay once the last path is
 * done or at once on a skip. Both ways meet in openObjective, but only the regular end applies the
 * complete-lists.
 */
#include "cutscene/spline_path_manager.h"

#include "level/level_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void SplinePathManager::describe(bl::TypeBuilder<SplinePathManager>& t) {
  t.inherit<SplinePathDirector>()
      .field("levelManager", &SplinePathManager::levelManager)
      .field("delayToShowObjective", &SplinePathManager::delayToShowObjective)
      .message("ShowObjective", &SplinePathManager::ShowObjective);
}

void SplinePathManager::lastPathEnded() {
  startSequence(showObjectiveLater());
}

bl::Sequence SplinePathManager::showObjectiveLater() {
  co_await bl::waitSeconds(delayToShowObjective);
  ShowObjective();
}

void SplinePathManager::ShowObjective() {
  applyCompleteLists();
  openObjective();
}

void SplinePathManager::openObjective() {
  if (levelManager) {
    levelManager->ShowObjective();
  } else {
    // Without it the level would never start: say so rather than wait forever.
    engine().log().error("SplinePathManager on '" + object().path() +
                         "': no levelManager to open the objective");
  }
}

void SplinePathManager::SkipButtonClicekd() {
  // Once the last path has ended the objective is already on its way; a late click must not open
  // it twice.
  if (handedOver()) return;
  markHandedOver();
  hideSkipButton();
  openObjective();
  if (mainCamera) mainCamera->setActive(true);
  // Switches off the whole cut-scene group, or just this object if it has no parent, after the
  // game camera is on.
  bl::Object* parent = object().parent();
  (parent ? parent : &object())->setActive(false);
}

}  // namespace busline
