/*
 * Runs a list of camera paths as one cut-scene. Each path's settings are copied into the shared
 * controller, which plays them; the "PathCompleted" message moves on to the next path. After the
 * last one the subclass hook takes over. handedOver_ keeps a path end and a skip from both
 * finishing the cut-scene.
 */
#include "cutscene/spline_path_director.h"

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace busline {

void SplinePathDirector::describe(bl::TypeBuilder<SplinePathDirector>& t) {
  t.field("target", &SplinePathDirector::target)
      .field("sheet", &SplinePathDirector::sheet)
      .field("mainCamera", &SplinePathDirector::mainCamera)
      .field("skipButton", &SplinePathDirector::skipButton)
      .field("paths", &SplinePathDirector::paths)
      .field("thingsToHideOnComplete", &SplinePathDirector::thingsToHideOnComplete)
      .field("thingsToShowOnComplete", &SplinePathDirector::thingsToShowOnComplete)
      .readout("currentPathNum", [](const SplinePathDirector& d) { return d.currentPathNum; })
      .readout("handedOver", [](const SplinePathDirector& d) { return d.handedOver_; })
      .message("PathCompleted", &SplinePathDirector::PathCompleted)
      .message("SkipButtonClicekd", &SplinePathDirector::SkipButtonClicekd);
}

void SplinePathDirector::onCreate() {
  copyPath();
}

void SplinePathDirector::onFirstFrame() {
  if (skipButton) {
    if (auto* button = skipButton->getComponent<bl::Button>()) {
      // The handler holds a Ref and tests it, so a click after the director is gone does nothing.
      button->onClick().add(bl::Ref<bl::Object>(&object()), [self = bl::Ref<SplinePathDirector>(this)] {
        if (self) self->SkipButtonClicekd();
      });
    }
  }
  if (paths.empty()) {
    markHandedOver();
    handOverAtOnce();
    return;
  }
  startSequence(openingSequence());
}

bl::Sequence SplinePathDirector::openingSequence() {
  co_await bl::waitSeconds(kOpeningWait);
  playCurrentPath();
  co_await bl::waitSeconds(kSkipButtonWait);
  // A cut-scene that has already ended offers nothing to skip.
  if (skipButton && maySkip() && !handedOver_) skipButton->setActive(true);
}

// AutoClose and HideOnExecute are not copied: the controller's own values apply to all paths.
void SplinePathDirector::copyPath() {
  if (!target || currentPathNum < 0 || currentPathNum >= static_cast<int>(paths.size())) return;
  const SplinePathProps* path = paths[static_cast<size_t>(currentPathNum)].get();
  if (!path) return;
  target->SplineRoot = path->SplineRoot;
  target->Duration = path->Duration;
  target->OrientationMode = path->OrientationMode;
  target->WrapMode = path->WrapMode;
  target->lookAtTarget = path->lookAtTarget;
  target->target = path->target;
}

// Does not check currentPathNum itself; the caller must leave it at a valid index.
void SplinePathDirector::playCurrentPath() {
  // A path whose props are gone must not replay the settings the controller still holds.
  SplinePathProps* path = paths[static_cast<size_t>(currentPathNum)].get();
  const bool runs = path && target && target->FollowSpline();
  // Read after FollowSpline, which may have only just looked the interpolator up.
  if (path && target) path->interp = target->mSplineInterp;
  // A path that cannot run sends no end of its own; without this the cut-scene
  // would wait for a skip button that the menu's first showing does not have.
  if (!runs) startSequence(completeLater(currentPathNum));
}

// Waiting a frame keeps a row of paths that cannot run from recursing through PathCompleted. The
// number check drops this call if the director has moved on in the meantime.
bl::Sequence SplinePathDirector::completeLater(int pathNum) {
  co_await bl::nextFrame();
  if (currentPathNum == pathNum) PathCompleted();
}

// With two paths, the first end raises the number to 1 and plays the second; the next raises it to
// 2, the list's size, and hands over.
void SplinePathDirector::PathCompleted() {
  if (handedOver_ || currentPathNum >= static_cast<int>(paths.size())) return;
  ++currentPathNum;
  if (currentPathNum == static_cast<int>(paths.size())) {
    markHandedOver();
    hideSkipButton();
    lastPathEnded();
    return;
  }
  if (sheet) {
    sheet->setActive(true);
    if (auto* image = sheet->getComponent<bl::Image>()) image->setEnabled(true);
  }
  // Must come before playCurrentPath, which starts whatever settings the controller holds.
  copyPath();
  playCurrentPath();
}

void SplinePathDirector::hideSkipButton() {
  if (skipButton) skipButton->setActive(false);
}

void SplinePathDirector::applyCompleteLists() {
  for (auto& o : thingsToHideOnComplete) {
    if (o) o->setActive(false);
  }
  for (auto& o : thingsToShowOnComplete) {
    if (o) o->setActive(true);
  }
}

}  // namespace busline
