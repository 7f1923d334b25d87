#pragma once
// A fuel gauge that empties while the bus is driven: a full tank lasts
// `totalTime` seconds of driving. It pauses during a rewind and after a
// failure, fails the level at once when empty, and is put away for good at the
// level's first scripted sequence (pick-up, refuelling or parking).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"

namespace busline {

class VehicleFuelScript : public bl::Component {
 public:
  bl::Ref<bl::Image> fuelImage;  // its parent is the gauge panel
  float totalTime = 0;           // s of driving on a full tank, > 0
  bl::Ref<bl::Object> levelFailedDialog;

  void StartFuelTimer();
  // Developer message: the tank at this share of full (0 to 1), so that running dry can be tried at once.
  void SetFuelLeft(float share);

  bool reducing() const { return reduceFuel; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<VehicleFuelScript>& t);

 private:
  void showPanel(bool on);
  void runDry();

  bool reduceFuel = false;
};

}  // namespace busline
