/*
 * At creation, sets the scene up for one level: the current level number picks a child of this
 * object, the chosen mode picks the map, and the device's memory decides whether shadows and
 * traffic are cut. Switching on a level may also hand its objective to a cut-scene, through a flag
 * on the level manager. The low-memory result is kept in a member, because the first frame has to
 * repeat the traffic cut.
 */
#include "level/level_script.h"

#include <string>

#include "ads/ads_manager.h"
#include "level/level_content.h"
#include "level/level_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/device/device_facts.h"
#include "platform/render/light.h"
#include "state/constants.h"

namespace busline {

void LevelScript::describe(bl::TypeBuilder<LevelScript>& t) {
  t.field("sheet", &LevelScript::sheet)
      .field("showSelectedLevel", &LevelScript::showSelectedLevel)
      .field("easyModeMap", &LevelScript::easyModeMap)
      .field("proModeMap", &LevelScript::proModeMap)
      .field("hudMenu", &LevelScript::hudMenu)
      .field("traffic", &LevelScript::traffic)
      .field("trafficName", &LevelScript::trafficName)
      .field("lowMemoryMb", &LevelScript::lowMemoryMb)
      .field("cutScene", &LevelScript::cutScene)
      .field("levelManager", &LevelScript::levelManager);
}

void LevelScript::onCreate() {
  if (sheet) sheet->setActive(true);
  if (showSelectedLevel) switchOnLevel();
  if (Constants::easyModeSelected) {
    // Easy mode touches only its own map; the pro map and the HUD menu keep the state the scene
    // gave them.
    if (easyModeMap) easyModeMap->setActive(true);
  } else {
    if (easyModeMap) easyModeMap->setActive(false);
    if (proModeMap) proModeMap->setActive(true);
    if (hudMenu) hudMenu->setActive(false);
  }
  // The limit itself counts as low: at the default of 2000, a device with 2000 MB is cut and one
  // with 2001 MB is not.
  lowMemory_ = bl::deviceFacts(engine()).totalMemoryMb <= lowMemoryMb;
  if (lowMemory_) cutForLowMemory();
}

void LevelScript::onFirstFrame() {
  // A traffic root later in the scene is switched on by the scene load after this
  // object's creation: switch it off again once everything has started.
  if (lowMemory_ && traffic) traffic->setActive(false);
}

void LevelScript::switchOnLevel() {
  const int count = transform().childCount();
  // Levels count from 1 and children from 0, so level 3 is child 2. With 10 children, levels 0 and
  // 11 give -1 and 10, and both are refused.
  const int index = Constants::levelNum - 1;
  if (index < 0 || index >= count) {
    // Refused rather than switching on some other level's content.
    engine().log().error("LevelScript on '" + object().path() + "': level " +
                         std::to_string(Constants::levelNum) + " does not exist (levels 1 to " +
                         std::to_string(count) + "); no level is switched on");
    return;
  }
  bl::Object& level = transform().child(index)->object();
  level.setActive(true);
  startCutSceneOf(level);
}

void LevelScript::startCutSceneOf(const bl::Object& level) {
  const auto* content = level.getComponent<LevelContent>();
  if (!content || content->cutScene.empty()) return;
  if (!cutScene) {
    // The level still starts: its objective opens without the flight.
    engine().log().error("LevelScript on '" + object().path() + "': level " +
                         std::to_string(content->levelNum) +
                         " has a cut-scene but no cut-scene object is set; the objective opens at once");
    return;
  }
  // Clears the request to open the objective at the start, which leaves that to the cut-scene.
  if (levelManager) levelManager->showObjcOnStart = false;
  cutScene->setActive(true);
}

void LevelScript::cutForLowMemory() {
  if (auto* light = engine().findObjectOfType<bl::Light>()) light->shadows = bl::LightShadows::None;
  // An object wired in the scene wins over the name. The lookup result is stored in the field so
  // that onFirstFrame can switch off the same object again.
  if (!traffic) traffic = engine().find(trafficName);
  if (traffic) traffic->setActive(false);
}

}  // namespace busline
