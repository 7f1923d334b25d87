#pragma once
// A button's direct scene change (the main menu's play opening the bus
// selection, a back button), so that screens need no code for plain wiring.
#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class SceneButton : public bl::Component {
 public:
  std::string scene;                  // the scene to open
  bool throughLoadingScreen = false;  // via "LoadingScene" instead of directly

  void LoadScene();

  static void describe(bl::TypeBuilder<SceneButton>& t);
};

}  // namespace busline
