#pragma once
// The level start, on the object named "Level Manager": the level label, the
// chosen control layout, the ads of a level start, then the cover for a moment
// and the objective dialog (or the cut-scene's turn).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

class LevelManagerScript : public bl::Component {
 public:
  std::vector<bl::Ref<bl::Object>> controls;  // layouts, entry 0 = layout 1
  bl::Ref<bl::Object> sheet;
  bl::Ref<bl::Object> objDialog;
  bl::Ref<bl::Text> levelText;
  bool isFreeMode = false;  // declared; nothing reads it
  bool showPassengersOnLevelComplete = false;
  std::vector<bl::Ref<bl::Object>> thingsToHideOnSkip;
  std::vector<bl::Ref<bl::Object>> thingsToShowOnStart;
  std::vector<bl::Ref<bl::Object>> thingsToHideOnStart;
  bool showObjcOnStart = false;
  bl::Ref<bl::Object> carCam;
  float levelStartDelay = 1;              // s
  std::string musicName = "Music";        // the menu music object ended by the level start
  float objectiveAfterCameraSeconds = 1;  // s between the driving camera and the objective

  void ShowObjective();
  void ShowItems();

  void onCreate() override;

  static void describe(bl::TypeBuilder<LevelManagerScript>& t);

 private:
  void showChosenLayout();
  bl::Sequence startSequence();
};

// Play-state flags a level must not inherit from the one before (a restart or
// a menu exit leaves them as they were).
void clearPlayStateFlags();

}  // namespace busline
