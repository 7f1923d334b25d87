#pragma once
// A group of gangsters (its children): once every one of them has been run
// over and cleared away, the parking spot shows with the parking objective.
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

  bool objectiveShown() const { return objShown_; }

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<GangstersScript>& t);

 private:
  bool objShown_ = false;
};

}  // namespace busline
