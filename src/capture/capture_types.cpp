/*
 * Makes both capture components known to the engine's type registry under the names given here as
 * strings.
 */
#include "capture/capture_types.h"

#include "capture/movie_capture_script.h"
#include "capture/screen_shot_script.h"
#include "platform/core/engine.h"

namespace busline {

void registerCaptureTypes(bl::Engine& engine) {
  engine.types().add<ScreenShotScript>("ScreenShotScript");
  engine.types().add<MovieCaptureScript>("MovieCaptureScript");
}

}  // namespace busline
