/*
 * Adds the three replay component classes to the engine's type registry, each under a string equal
 * to its class name.
 */
#include "replay/replay_types.h"

#include "platform/core/engine.h"
#include "replay/recording_script.h"
#include "replay/rewind_script.h"
#include "replay/watch_video_dialog_script.h"

namespace busline {

void registerReplayTypes(bl::Engine& engine) {
  engine.types().add<RecordingScript>("RecordingScript");
  engine.types().add<RewindScript>("RewindScript");
  engine.types().add<WatchVideoDialogScript>("WatchVideoDialogScript");
}

}  // namespace busline
