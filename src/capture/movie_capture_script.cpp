/*
 * Writes screen images from two triggers: a sequence that loops on game time and a key checked
 * every frame. Both go through `capture`, which makes the folder on first use, and each moves its
 * own counter only after `capture` returns true, so a refused image leaves no gap in the numbers.
 */
#include "capture/movie_capture_script.h"

#include "capture/capture_folder.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/storage/app_folders.h"

namespace busline {

void MovieCaptureScript::describe(bl::TypeBuilder<MovieCaptureScript>& t) {
  t.field("takeShots", &MovieCaptureScript::takeShots)
      .field("levelNum", &MovieCaptureScript::levelNum)
      .readout("folder", [](const MovieCaptureScript& c) { return c.folder_.string(); })
      .readout("num", [](const MovieCaptureScript& c) { return c.num_; })
      .readout("count", [](const MovieCaptureScript& c) { return c.count_; });
}

void MovieCaptureScript::everyFrame() {
  // Without `takingShots_` a further sequence would start on every frame while `takeShots` is on.
  if (takeShots && !takingShots_) {
    takingShots_ = true;
    startSequence(record());
  }
  bl::Input* input = engine().system<bl::Input>();
  if (input && input->keyDown("p")) {
    if (capture("Level" + std::to_string(levelNum) + "-" + std::to_string(count_) + ".png")) ++count_;
  }
}

bl::Sequence MovieCaptureScript::record() {
  for (;;) {
    co_await bl::waitSeconds(kFrameSeconds);
    if (capture("Video" + std::to_string(num_) + ".png")) ++num_;
  }
}

bool MovieCaptureScript::capture(const std::string& name) {
  bl::RenderWorld* world = bl::RenderWorld::find(engine());
  if (!world || folderFailed_) return false;
  if (folder_.empty()) {
    // This text stands only when there are no app folders; otherwise `makeFreshCaptureFolder`
    // replaces it with its own reason.
    std::string error = "this engine has no captures folder";
    const bl::AppFolders* folders = bl::appFolders(engine());
    if (folders) folder_ = makeFreshCaptureFolder(folders->captures, "Movie", error);
    if (folder_.empty()) {
      // Remembering the failure stops later calls early, so the warning is logged once.
      folderFailed_ = true;
      engine().log().warning("MovieCaptureScript on '" + object().name() + "': no captures folder: " + error);
      return false;
    }
  }
  world->captureScreenshot((folder_ / name).string());
  return true;
}

}  // namespace busline
