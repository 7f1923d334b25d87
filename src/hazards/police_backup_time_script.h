#pragma once
// The police back-up countdown: the bus must reach its goal before the
// back-up arrives; when the time runs out a scene camera shows them coming
// and the level fails. It lives on its own object: the object named "Time"
// also gets the stopwatch's "StartTimer".
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/text.h"

namespace busline {

inline constexpr const char* kReasonTooLate = "You're too late!";

class PoliceBackupTimeScript : public bl::Component {
 public:
  bl::Ref<bl::Text> timerText;  // its parent is the countdown panel, with the tick source
  int defaultTime = 150;        // s
  bl::Ref<bl::Object> cam;      // shown when the time is up
  bl::Ref<bl::Object> gameplayUI;
  bl::Ref<bl::Object> levelFailedDialog;

  // The countdown already runs from the first frame; the message is harmless.
  void StartTimer();
  // Delayed from the tick second.
  void PlayTick();

  float timeLeft() const { return gameTime_; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<PoliceBackupTimeScript>& t);

 private:
  bl::Sequence tooLate();

  bool reduceTime_ = false;
  float gameTime_ = 0;  // s left
};

}  // namespace busline
