#pragma once
// A fuel gauge that empties over a fixed time: a full tank lasts `fuel`
// seconds (0: the level's time threshold). The low-fuel warning shows with 30 %
// left; running dry fails the level ("You ran out of fuel") and holds the bus.
// A fuel bay refills it. The consumption runs as tweens and a delayed call on
// the gauge's object, so Stop() ends them all at once.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"

namespace busline {

class FuelScript : public bl::Component {
 public:
  static constexpr float kLowFuelShare = 0.7f;     // of the tank used when the warning shows
  static constexpr float kRefillSeconds = 3;       // s for the gauge to rise to full
  static constexpr float kRestartAfterRefill = 2;  // s from a refill to the new consumption
  static constexpr float kFailedDialogDelay = 2;   // s from running dry to the level-failed screen

  bl::Ref<bl::Image> fuelBar;  // fill amount 1 = full
  bl::Ref<bl::Object> lowFuel;
  bl::Ref<bl::Object> leveFailedDialog;

  void StartFuelConsumption();
  void UpdateFuel(float amount);
  void Stop();
  void ShowLowFuel();
  void ShowLevelFailed();
  void RefillFuel(float seconds);

  float tankSeconds() const { return fuel; }

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<FuelScript>& t);

 private:
  bl::Object* gauge();
  bl::Sequence showFailedDialogLater();

  float fuel = 0;  // s of a full tank; 0: the level's time threshold
};

}  // namespace busline
