#pragma once
// Turns the marker objects under a root into the timed control points of the
// SplineInterpolator on the same object and starts it.
#include <vector>

#include "cutscene/spline_interpolator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class SplineController : public bl::Component {
 public:
  bl::Ref<bl::Object> SplineRoot;  // its active descendants are the markers, in hierarchy order
  float Duration = 10;             // s to run the whole path; must be above 0
  eOrientationMode OrientationMode = eOrientationMode::NODE;
  eWrapMode WrapMode = eWrapMode::ONCE;
  bool AutoClose = true;
  bool HideOnExecute = true;  // switch the markers off on the first frame
  bool lookAtTarget = false;
  bl::Ref<bl::Object> target;
  bl::Ref<SplineInterpolator> mSplineInterp;
  std::vector<bl::Ref<bl::Object>> mTransforms;  // the markers of the current path

  // Collects the markers, builds the nodes and starts the interpolator. False
  // when the path does not run (no markers, too few, a bad duration), so that a
  // director waiting for its end can go on.
  bool FollowSpline();

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<SplineController>& t);

 private:
  std::vector<bl::Ref<bl::Object>> collectMarkers() const;
  void addNodes();
  bl::Quat tangentRotation(size_t i) const;
};

}  // namespace busline
