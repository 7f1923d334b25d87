/*
 * Registers the autopilot component and puts one into each loaded scene that has a bus input and
 * level goals, passing back the reason where one is missing.
 */
#include "autopilot/autopilot_setup.h"

#include <memory>

#include "autopilot/autopilot.h"
#include "autopilot/level_goals.h"
#include "platform/core/engine.h"

namespace busline {

void registerAutopilotTypes(bl::Engine& engine) {
  engine.types().add<Autopilot>("Autopilot");
}

Autopilot* addAutopilot(bl::Engine& engine, std::string* why) {
  std::string problem;
  bl::Object* hub = engine.find("InputManager");
  if (!hub || !hub->getComponent<InputManager>()) {
    problem = "it has no \"InputManager\" with a bus to drive";
  } else if (LevelGoals goals = LevelGoals::find(engine); !goals.found()) {
    problem = goals.problem();
  }
  if (!problem.empty()) {
    if (why) *why = problem;
    return nullptr;
  }
  return engine.createObject("Autopilot")->addComponent<Autopilot>();
}

void driveLevelsByAutopilot(bl::Engine& engine) {
  // Shared ownership keeps the flag alive after this function returns, for as long as the callback
  // exists. The engine is held by reference, so it must outlive the callback.
  auto firstScene = std::make_shared<bool>(true);
  engine.scenes().onSceneLoaded(nullptr, [&engine, firstScene](const std::string& scene) {
    std::string why;
    // The add runs first, so later scenes still get an autopilot; the flag only limits the error
    // to the first load.
    if (!addAutopilot(engine, &why) && *firstScene) {
      engine.log().error("--autopilot: the scene '" + scene + "' cannot be driven: " + why);
    }
    *firstScene = false;
  });
}

}  // namespace busline
