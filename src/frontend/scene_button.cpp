/*
 * Opens the scene named in its field by one of two routes; only the loading-screen route writes
 * Constants::SceneToLoad.
 */
#include "frontend/scene_button.h"

#include "frontend/scene_flow.h"
#include "platform/core/engine.h"

namespace busline {

void SceneButton::describe(bl::TypeBuilder<SceneButton>& t) {
  t.field("scene", &SceneButton::scene)
      .field("throughLoadingScreen", &SceneButton::throughLoadingScreen)
      .message("LoadScene", &SceneButton::LoadScene);
}

void SceneButton::LoadScene() {
  // An empty name stops here, before any scene change starts or a stored destination is
  // overwritten.
  if (scene.empty()) {
    engine().log().error("SceneButton on '" + object().path() + "': 'scene' is not set");
    return;
  }
  if (throughLoadingScreen) {
    loadThroughLoadingScreen(engine(), scene);
  } else {
    engine().scenes().loadScene(scene);
  }
}

}  // namespace busline
