#pragma once
// One path of a cut-scene: the settings a director copies into the camera's
// SplineController when the path's turn comes.
#include "cutscene/spline_interpolator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class SplinePathProps : public bl::Component {
 public:
  bl::Ref<bl::Object> SplineRoot;  // root of the path's markers; must be active when the path plays
  float Duration = 10;             // s
  eOrientationMode OrientationMode = eOrientationMode::NODE;
  eWrapMode WrapMode = eWrapMode::ONCE;  // a LOOP path never ends
  bool AutoClose = true;                 // only for drawing the path while editing
  bool HideOnExecute = true;
  bool lookAtTarget = false;
  bl::Ref<bl::Object> target;
  bl::Ref<SplineInterpolator> interp;  // the interpolator running this path, set by the director

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<SplinePathProps>& t);
};

}  // namespace busline
