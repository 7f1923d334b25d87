#pragma once
// A group of gangsters (its children): once every one of them has been run
// over and cleared away, the parking spot shows with the parking objective.
// A parking that follows another spot waits for that spot as well: switched
// on by it while gangsters are left, it is hidden again until they are gone.
#include "missions/objective_dialog_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

inline constexpr const char* kGangstersParkingObjective = "Now Park the bus on the Sopt";

class GangstersScript : public bl::Component {
 public:
  bl::Ref<ObjectiveDialogScript> objDialog;
  bl::Ref<bl::Object> parkingSpot;
  bool waitForEarlierSpot = false;  // another spot comes before the parking and switches it on

  bool objectiveShown() const { return objShown_; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<GangstersScript>& t);

 private:
  bool objShown_ = false;
  bool earlierSpotDone_ = false;
};

}  // namespace busline
