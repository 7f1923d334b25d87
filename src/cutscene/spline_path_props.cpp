/*
 * Holds the settings of one path, which the director copies into the shared controller when that
 * path's turn comes.
 */
#include "cutscene/spline_path_props.h"

#include "platform/core/object.h"

namespace busline {

void SplinePathProps::describe(bl::TypeBuilder<SplinePathProps>& t) {
  t.field("SplineRoot", &SplinePathProps::SplineRoot)
      .field("Duration", &SplinePathProps::Duration)
      .field("OrientationMode", &SplinePathProps::OrientationMode)
      .field("WrapMode", &SplinePathProps::WrapMode)
      .field("AutoClose", &SplinePathProps::AutoClose)
      .field("HideOnExecute", &SplinePathProps::HideOnExecute)
      .field("lookAtTarget", &SplinePathProps::lookAtTarget)
      .field("target", &SplinePathProps::target);
}

// The director fills this in when it plays the path, so it starts out empty.
void SplinePathProps::onCreate() {
  interp = nullptr;
}

void SplinePathProps::onFirstFrame() {
  // Hides this path's markers even while the controller is set to another path.
  if (HideOnExecute && SplineRoot) SplineRoot->setActive(false);
}

}  // namespace busline
