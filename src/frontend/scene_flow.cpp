/*
 * Every route here ends in one function that stores the destination and opens the loading screen;
 * the two shortcuts only fix the name.
 */
#include "frontend/scene_flow.h"

#include "platform/core/engine.h"
#include "state/constants.h"

namespace busline {

void loadThroughLoadingScreen(bl::Engine& engine, const std::string& scene) {
  // Stored before the load is requested, so the loading screen does not read an earlier
  // destination.
  Constants::SceneToLoad = scene;
  engine.scenes().loadScene(scenes::kLoading);
}

void goToMainMenu(bl::Engine& engine) {
  loadThroughLoadingScreen(engine, scenes::kMainMenu);
}

void goToLevelSelection(bl::Engine& engine) {
  loadThroughLoadingScreen(engine, scenes::kLevelSelection);
}

}  // namespace busline
