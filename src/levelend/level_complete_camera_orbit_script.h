#pragma once
// The level-complete camera: when the bus has parked it takes over from the
// driving camera at that camera's exact pose, flies in 2.2 s to the viewpoint
// the bus carries ("LevelCompleteCameraPos"), lets the passengers out when the
// level has them, and opens the level-complete screen with a jingle. It is not
// the main camera: the driving camera is switched off instead.
#include <string>

#include "level/level_manager_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class LevelCompleteCameraOrbitScript : public bl::Component {
 public:
  static constexpr float kFlightSeconds = 2.2f;
  static constexpr float kDropOffSeconds = 3;  // passengers walking out before the screen opens

  bl::Ref<bl::Object> target;  // the bus's "COM", set by AnimateCamera
  bl::Ref<bl::Object> levelCompleteDialog;
  bl::Ref<LevelManagerScript> levelManager;  // found on the first frame
  std::string levelManagerName = "Level Manager";
  std::string passengersSpawnerName = "PassengersSpawner";

  void AnimateCamera();
  void ShowLevelCompleteDialog();

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<LevelCompleteCameraOrbitScript>& t);

 private:
  bl::Sequence ShowPassengers(float delay);
  bool passengersGetOff();
  // The drop-off hook: "SpawnPassengers" to the spawner at the bus's door, which lets the passengers
  // walk out; with no spawner in the scene nobody gets off and the wait is the same.
  void dropOffPassengers();
};

}  // namespace busline
