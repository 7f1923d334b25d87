/*
 * Turns marker objects into timed nodes and hands them to the interpolator, which does the moving
 * from then on. FollowSpline gathers the markers afresh at each call, checks that the path can
 * run, refills the interpolator and starts it, so one controller can play several paths in turn.
 */
#include "cutscene/spline_controller.h"

#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void SplineController::describe(bl::TypeBuilder<SplineController>& t) {
  t.field("SplineRoot", &SplineController::SplineRoot)
      .field("Duration", &SplineController::Duration)
      .field("OrientationMode", &SplineController::OrientationMode)
      .field("WrapMode", &SplineController::WrapMode)
      .field("AutoClose", &SplineController::AutoClose)
      .field("HideOnExecute", &SplineController::HideOnExecute)
      .field("lookAtTarget", &SplineController::lookAtTarget)
      .field("target", &SplineController::target)
      .readout("markerCount",
               [](const SplineController& c) { return static_cast<int>(c.mTransforms.size()); });
}

void SplineController::onFirstFrame() {
  mSplineInterp = object().getComponent<SplineInterpolator>();
  if (HideOnExecute && SplineRoot) SplineRoot->setActive(false);
}

// The root itself is left out: it only groups the markers and is no point of the path.
std::vector<bl::Ref<bl::Object>> SplineController::collectMarkers() const {
  std::vector<bl::Ref<bl::Object>> markers;
  if (!SplineRoot) return markers;
  SplineRoot->visit(false, [&](const bl::Object& o) {
    if (&o != SplineRoot.get()) markers.emplace_back(const_cast<bl::Object*>(&o));
    return true;
  });
  return markers;
}

bool SplineController::FollowSpline() {
  mTransforms = collectMarkers();
  if (mTransforms.empty()) return false;
  // Looked up again here because a path may be started before onFirstFrame has run.
  if (!mSplineInterp) mSplineInterp = object().getComponent<SplineInterpolator>();
  if (!mSplineInterp) {
    engine().log().error("SplineController on '" + object().path() +
                         "': no SplineInterpolator on the object");
    return false;
  }
  // Zero or negative time would put every marker at the start and divide by zero in the segments.
  if (!(Duration > 0)) {
    std::ostringstream text;
    text << "SplineController on '" << object().path() << "': Duration is " << Duration
         << " s; it must be above 0, the path is not run";
    engine().log().error(text.str());
    return false;
  }
  addNodes();
  return mSplineInterp->StartInterpolation(nullptr, true, WrapMode, lookAtTarget, target);
}

// Reset has to come first, since the interpolator refuses points once it has been started. Closing
// comes last, because it copies the first node to the end of the list.
void SplineController::addNodes() {
  SplineInterpolator& interp = *mSplineInterp;
  interp.Reset();
  const size_t n = mTransforms.size();
  // Spreads Duration evenly over the segments; closing adds one. With 4 markers and 10 s a closed
  // path steps by 2.5 s and is back at the first marker at 10 s; an open one steps by 3.33 s and
  // ends on the fourth.
  const float step = Duration / static_cast<float>(n + (AutoClose ? 1 : 0) - 1);
  const bl::Vec2 even{0, 1};  // leaves each segment's parameter as it is
  for (size_t i = 0; i < n; ++i) {
    const bl::Transform& marker = mTransforms[i]->transform();
    const bl::Quat rotation =
        OrientationMode == eOrientationMode::TANGENT ? tangentRotation(i) : marker.rotation();
    interp.AddPoint(marker.position(), rotation, step * static_cast<float>(i), even);
  }
  if (AutoClose) interp.SetAutoCloseMode(step * static_cast<float>(n));
}

// Faces the next marker, keeping this marker's up direction. The last marker faces the first on a
// closed path; on an open one it has no successor and keeps its own rotation.
bl::Quat SplineController::tangentRotation(size_t i) const {
  const bl::Transform& marker = mTransforms[i]->transform();
  const size_t n = mTransforms.size();
  size_t next = i + 1;
  if (next == n) {
    if (!AutoClose) return marker.rotation();
    next = 0;
  }
  return bl::lookRotation(mTransforms[next]->transform().position() - marker.position(), marker.up());
}

}  // namespace busline
