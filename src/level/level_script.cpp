#include "level/level_script.h"

#include <string>

#include "ads/ads_manager.h"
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
      .field("lowMemoryMb", &LevelScript::lowMemoryMb);
}

void LevelScript::onCreate() {
  if (sheet) sheet->setActive(true);
  if (showSelectedLevel) switchOnLevel();
  if (Constants::easyModeSelected) {
    if (easyModeMap) easyModeMap->setActive(true);
  } else {
    if (easyModeMap) easyModeMap->setActive(false);
    if (proModeMap) proModeMap->setActive(true);
    if (hudMenu) hudMenu->setActive(false);
  }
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
  const int index = Constants::levelNum - 1;
  if (index < 0 || index >= count) {
    // Refused rather than switching on some other level's content.
    engine().log().error("LevelScript on '" + object().path() + "': level " +
                         std::to_string(Constants::levelNum) + " does not exist (levels 1 to " +
                         std::to_string(count) + "); no level is switched on");
    return;
  }
  transform().child(index)->object().setActive(true);
}

void LevelScript::cutForLowMemory() {
  if (auto* light = engine().findObjectOfType<bl::Light>()) light->shadows = bl::LightShadows::None;
  if (!traffic) traffic = engine().find(trafficName);
  if (traffic) traffic->setActive(false);
}

}  // namespace busline
