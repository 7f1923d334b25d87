/*
 * Plays the end of a level: AnimateCamera moves this camera from the main camera's pose to a
 * viewpoint on the bus, while a sequence waits for the same time. The sequence then lets
 * passengers off if the level manager asks for it, waits again and opens the level-complete
 * dialog. It goes by time and not by the tween's end, so the flight and the first wait must share
 * one duration. A missing bus or viewpoint leads straight to the dialog.
 */
#include "levelend/level_complete_camera_orbit_script.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_system.h"
#include "state/saved_progress.h"

namespace busline {

void LevelCompleteCameraOrbitScript::describe(bl::TypeBuilder<LevelCompleteCameraOrbitScript>& t) {
  t.field("target", &LevelCompleteCameraOrbitScript::target)
      .field("levelCompleteDialog", &LevelCompleteCameraOrbitScript::levelCompleteDialog)
      .field("levelManager", &LevelCompleteCameraOrbitScript::levelManager)
      .field("levelManagerName", &LevelCompleteCameraOrbitScript::levelManagerName)
      .field("passengersSpawnerName", &LevelCompleteCameraOrbitScript::passengersSpawnerName)
      .message("AnimateCamera", &LevelCompleteCameraOrbitScript::AnimateCamera)
      .message("ShowLevelCompleteDialog", &LevelCompleteCameraOrbitScript::ShowLevelCompleteDialog);
}

void LevelCompleteCameraOrbitScript::onFirstFrame() {
  if (levelManager) return;
  if (bl::Object* o = engine().find(levelManagerName)) levelManager = o->getComponent<LevelManagerScript>();
}

void LevelCompleteCameraOrbitScript::AnimateCamera() {
  const std::string where = "LevelCompleteCameraOrbitScript on '" + object().path() + "': ";
  bl::Object* bus = engine().findWithTag("Car");
  bl::Transform* viewpoint = bus ? bus->transform().find("LevelCompleteCameraPos") : nullptr;
  if (!viewpoint) {
    // Without a place to fly to the flight is skipped, never the level's end.
    engine().log().warning(where +
                           (bus ? "the bus has no 'LevelCompleteCameraPos'" : "no bus tagged \"Car\"") +
                           "; the level-complete screen opens at once");
    ShowLevelCompleteDialog();
    return;
  }
  if (bl::Transform* com = bus->transform().find("COM")) target = &com->object();
  if (bl::Camera* main = bl::Camera::main(engine())) {
    // The main camera's pose is copied before that camera is switched off, so the flight begins
    // from the view the player had.
    transform().setPosition(main->transform().position());
    transform().setEulerAngles(main->transform().eulerAngles());
    main->object().setActive(false);
  } else {
    engine().log().warning(where + "no main camera to start from; the flight starts where this camera is");
  }
  if (auto* tweens = engine().system<bl::TweenSystem>()) {
    // The end pose is read once, here; a bus that moves during the flight does not shift it.
    tweens->move(&object(), viewpoint->position(), kFlightSeconds);
    tweens->rotate(&object(), viewpoint->eulerAngles(), kFlightSeconds);
  } else {
    transform().setPose(viewpoint->position(), viewpoint->rotation());
  }
  // The wait is the same when there is no tween system and the camera was put at the viewpoint at
  // once.
  startSequence(ShowPassengers(kFlightSeconds));
}

bl::Sequence LevelCompleteCameraOrbitScript::ShowPassengers(float delay) {
  co_await bl::waitSeconds(delay);
  if (passengersGetOff()) {
    dropOffPassengers();
    co_await bl::waitSeconds(kDropOffSeconds);
  } else {
    // With nobody getting off, a pause of half the flight time follows: for a delay of 2 s the
    // dialog opens 3 s after the start.
    co_await bl::waitSeconds(delay * 0.5f);
  }
  ShowLevelCompleteDialog();
}

bool LevelCompleteCameraOrbitScript::passengersGetOff() {
  // Repeats the first-frame lookup for a level manager that was not found then. If there is still
  // none, the passengers stay aboard.
  if (!levelManager) onFirstFrame();
  return levelManager && levelManager->showPassengersOnLevelComplete;
}

void LevelCompleteCameraOrbitScript::dropOffPassengers() {
  // The bus's own spawner at its door first: the scene keeps an empty root of the same name.
  bl::Object* spawner = nullptr;
  if (bl::Object* bus = engine().findWithTag("Car")) {
    if (bl::Transform* door = bus->transform().find(passengersSpawnerName)) spawner = &door->object();
  }
  // The result is read as the number of receivers: 0 means that nothing on this object took the
  // message, and the search goes on by name through the engine.
  if (spawner && spawner->sendMessage("SpawnPassengers") > 0) return;
  spawner = engine().find(passengersSpawnerName);
  if (spawner && spawner->sendMessage("SpawnPassengers") > 0) return;
  engine().log().info("LevelCompleteCameraOrbitScript: no '" + passengersSpawnerName +
                      "' takes SpawnPassengers; nobody gets off");
}

void LevelCompleteCameraOrbitScript::ShowLevelCompleteDialog() {
  if (levelCompleteDialog) {
    levelCompleteDialog->setActive(true);
  } else {
    engine().log().error("LevelCompleteCameraOrbitScript on '" + object().path() +
                         "': 'levelCompleteDialog' is not set");
  }
  // Any stored value other than 0 skips the jingle. The dialog has been dealt with by then, so the
  // sound setting cannot hold it back.
  if (SavedProgress(engine()).sfx() != 0) return;
  if (auto* jingle = object().getComponent<bl::AudioSource>()) jingle->play();
}

}  // namespace busline
