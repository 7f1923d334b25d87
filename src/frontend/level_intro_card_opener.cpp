#include "frontend/level_intro_card_opener.h"

#include "frontend/scene_flow.h"
#include "platform/core/object.h"
#include "state/constants.h"
#include "state/levels_data.h"

namespace busline {

void LevelIntroCardOpener::onCreate() {
  const bool toLevel = Constants::SceneToLoad == scenes::kLevel;
  const int level = Constants::levelNum;
  // A level without a card of its own would only log a missing picture.
  if (!toLevel || !card || level < 1 || level > LevelsData::kLevelCount) {
    object().setActive(false);
    return;
  }
  card->SetLevelNum(level);
  card->object().setActive(true);
}

}  // namespace busline
