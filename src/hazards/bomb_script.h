#pragma once
// The time bomb on the bridge. It sits on the trigger volume past the bridge:
// the bus must drive through it before the countdown runs out. At zero the
// bridge blows up in a short cut-away; a bus that got across parks next, one
// that did not is blown up with the bridge and the level fails.
#include <string>

#include "missions/objective_dialog_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

inline constexpr const char* kReasonBridgeCollapsed = "Bridge collpased!!!";
inline constexpr const char* kBombParkingObjective = "Park the bus on the Sopt";

class BombScript : public bl::Component {
 public:
  bl::Ref<bl::Text> timerText;  // its parent is the countdown panel, with the tick source
  int defaultTime = 180;        // s
  bl::Ref<bl::Object> gameplayUI;
  bl::Ref<bl::Object> levelFailedDialog;
  bl::Ref<bl::Object> explosionParticles;  // copied where it stands at the blast
  bl::Ref<bl::Object> bridge;
  bl::Ref<bl::Object> brokenBridge;
  bl::Ref<bl::Object> cam;  // the blast view
  bl::Ref<ObjectiveDialogScript> objDialog;
  bl::Ref<bl::Object> blocks;  // the deck pieces, each with a kinematic rigid body

  // Delayed from the tick second.
  void PlayTick();

  float timeLeft() const { return gameTime_; }
  bool vehiclePassed() const { return vehiclePassed_; }

  void onFirstFrame() override;
  void everyFrame() override;
  void onTriggerEnter(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<BombScript>& t);

 private:
  bl::Sequence blast();

  float gameTime_ = 0;  // s left
  bool isTimerActive_ = true;
  bool vehiclePassed_ = false;
  bool reportedNoBus_ = false;
};

}  // namespace busline
