/*
 * Runs once at start-up: the first frame adjusts render quality where a render world exists, then
 * starts a timed sequence that opens the main menu. The sequence does not depend on that world, so
 * the menu opens either way.
 */
#include "frontend/main_loading_scene.h"

#include "frontend/scene_flow.h"
#include "platform/core/engine.h"
#include "platform/device/device_facts.h"
#include "platform/render/render_world.h"
#include "state/saved_progress.h"

namespace busline {

void MainLoadingScene::describe(bl::TypeBuilder<MainLoadingScene>&) {}

void MainLoadingScene::onFirstFrame() {
  // Read for the saves' sake only: older builds looked at it here.
  (void)SavedProgress(engine()).forFirstTime();
  if (bl::RenderWorld* world = bl::RenderWorld::find(engine())) {
    world->quality().targetFrameRate = 60;
    // A device reporting 3499 MB loses anti-aliasing; one reporting 3500 MB keeps the setting it
    // had.
    if (bl::deviceFacts(engine()).totalMemoryMb < kLowMemoryMb) world->quality().antiAliasing = 0;
  }
  startSequence(LoadScene());
}

bl::Sequence MainLoadingScene::LoadScene() {
  co_await bl::waitSeconds(kMenuAfterSeconds);
  engine().scenes().loadScene(scenes::kMainMenu);
}

}  // namespace busline
