#include "frontend/scene_flow.h"

#include "platform/core/engine.h"
#include "state/constants.h"

namespace busline {

void loadThroughLoadingScreen(bl::Engine& engine, const std::string& scene) {
  Constants::SceneToLoad = scene;
  engine.scenes().loadScene(kLoadingScene);
}

void goToMainMenu(bl::Engine& engine) {
  loadThroughLoadingScreen(engine, kMainMenuScene);
}

void goToLevelSelection(bl::Engine& engine) {
  loadThroughLoadingScreen(engine, kLevelSelectionScene);
}

}  // namespace busline
