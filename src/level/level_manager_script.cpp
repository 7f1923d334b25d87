/*
 * Sets a level scene going. On creation it resets the shared play flags, applies the saved sound
 * and layout choices, removes the music object and calls for an advert, then starts a timed
 * opening. That opening hides the cover sheet and, if the level wants it, turns on the car camera
 * and later shows the objective. ShowObjective and ShowItems can also be reached as messages.
 */
#include "level/level_manager_script.h"

#include "ads/ads_lookup.h"
#include "ads/ads_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/constants.h"
#include "state/saved_progress.h"

namespace busline {

// These flags are static and outlive a scene, so a level left in slow motion or while rewinding
// would otherwise pass that state on to the next.
void clearPlayStateFlags() {
  Constants::ignoreCollision = false;
  Constants::isNeutral = false;
  Constants::isRewinding = false;
  Constants::isSlowMotion = false;
}

void LevelManagerScript::describe(bl::TypeBuilder<LevelManagerScript>& t) {
  t.field("controls", &LevelManagerScript::controls)
      .field("sheet", &LevelManagerScript::sheet)
      .field("objDialog", &LevelManagerScript::objDialog)
      .field("levelText", &LevelManagerScript::levelText)
      .field("isFreeMode", &LevelManagerScript::isFreeMode)
      .field("showPassengersOnLevelComplete", &LevelManagerScript::showPassengersOnLevelComplete)
      .field("thingsToHideOnSkip", &LevelManagerScript::thingsToHideOnSkip)
      .field("thingsToShowOnStart", &LevelManagerScript::thingsToShowOnStart)
      .field("thingsToHideOnStart", &LevelManagerScript::thingsToHideOnStart)
      .field("showObjcOnStart", &LevelManagerScript::showObjcOnStart)
      .field("carCam", &LevelManagerScript::carCam)
      .field("levelStartDelay", &LevelManagerScript::levelStartDelay)
      .field("musicName", &LevelManagerScript::musicName)
      .field("objectiveAfterCameraSeconds", &LevelManagerScript::objectiveAfterCameraSeconds)
      .message("ShowObjective", &LevelManagerScript::ShowObjective)
      .message("ShowItems", &LevelManagerScript::ShowItems);
}

void LevelManagerScript::onCreate() {
  clearPlayStateFlags();
  SavedProgress progress(engine());
  if (progress.sfx() == 1) {
    if (auto* audio = engine().system<bl::AudioSystem>()) audio->setPaused(true);
  }
  if (levelText) levelText->setText("LEVEL " + std::to_string(Constants::levelNum));
  showChosenLayout();
  Constants::isFromGamePlay = true;
  if (bl::Object* music = engine().find(musicName)) engine().destroy(music);
  // A level started on its own makes the persistent facade, as the main menu would.
  if (AdsManager* ads = ensureAdsManager(engine())) {
    ads->HideBanner();
    ads->ShowAdmobInterstitial();
  }
  // The class's own startSequence() hides the inherited function of the same name, so the base has
  // to be named to start the coroutine.
  Component::startSequence(startSequence());
}

void LevelManagerScript::showChosenLayout() {
  int layout = SavedProgress(engine()).controls();
  const int count = static_cast<int>(controls.size());
  if (layout < 1 || layout > count) {
    engine().log().error("LevelManagerScript on '" + object().path() + "': the saved \"Controls\" is " +
                         std::to_string(layout) + " but there are layouts 1 to " + std::to_string(count) +
                         "; layout 1 is used");
    // Used for this run only and not written back to the save.
    layout = 1;
  }
  // An empty list fails the range check above as well, so it is logged first. Without this return,
  // index 0 would be read from an empty vector.
  if (count == 0) return;
  // Only the chosen layout is touched, so the others have to be off in the scene already.
  if (bl::Object* o = controls[static_cast<size_t>(layout - 1)].get()) o->setActive(true);
}

bl::Sequence LevelManagerScript::startSequence() {
  co_await bl::waitSeconds(levelStartDelay);
  // The sheet goes even when no objective follows, otherwise it would go on covering the level.
  if (sheet) sheet->setActive(false);
  if (!showObjcOnStart) co_return;
  if (carCam) carCam->setActive(true);
  // Both waits add up: with a start delay of 2 s and 1 s here, the dialog opens about 3 s after
  // creation.
  co_await bl::waitSeconds(objectiveAfterCameraSeconds);
  ShowObjective();
}

void LevelManagerScript::ShowObjective() {
  for (auto& o : thingsToHideOnSkip) {
    if (o) o->setActive(false);
  }
  if (objDialog) objDialog->setActive(true);
}

void LevelManagerScript::ShowItems() {
  for (auto& o : thingsToShowOnStart) {
    if (o) o->setActive(true);
  }
  // Hiding comes second, so an object in both lists ends up hidden.
  for (auto& o : thingsToHideOnStart) {
    if (o) o->setActive(false);
  }
}

}  // namespace busline
