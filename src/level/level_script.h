#pragma once
// On the level scene's levels object (beside LevelsData, whose children are the
// levels): switches on the current level's child and the map of the chosen
// mode, and cuts the shadows and the traffic on devices short of memory.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class AdsManager;
class LevelManagerScript;

class LevelScript : public bl::Component {
 public:
  bl::Ref<bl::Object> sheet;  // full-screen cover, on at creation
  bool showSelectedLevel = true;
  bl::Ref<bl::Object> easyModeMap;
  bl::Ref<bl::Object> proModeMap;
  bl::Ref<bl::Object> hudMenu;          // hidden in pro mode
  bl::Ref<bl::Object> traffic;          // empty: the object named `trafficName`
  std::string trafficName = "Traffic";  // the traffic root looked up when `traffic` is empty
  int lowMemoryMb = 2000;               // at or below this much device memory: no shadows, no traffic

  // A level that flies a cut-scene first switches it on and leaves the objective to it.
  bl::Ref<bl::Object> cutScene;
  bl::Ref<LevelManagerScript> levelManager;

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<LevelScript>& t);

 private:
  void switchOnLevel();
  void startCutSceneOf(const bl::Object& level);
  void cutForLowMemory();

  bl::Ref<AdsManager> adsManager;  // declared for the level's ads, not used
  bool lowMemory_ = false;
};

}  // namespace busline
