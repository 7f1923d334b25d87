#include "hazards/gangsters_script.h"

#include "platform/core/object.h"

namespace busline {

void GangstersScript::describe(bl::TypeBuilder<GangstersScript>& t) {
  t.field("objDialog", &GangstersScript::objDialog)
      .field("parkingSpot", &GangstersScript::parkingSpot)
      .readout("gangstersLeft", [](const GangstersScript& g) { return static_cast<int>(g.transform().childCount()); })
      .readout("parkingShown", [](const GangstersScript& g) { return g.objShown_; });
}

void GangstersScript::onFirstFrame() {
  if (parkingSpot) parkingSpot->setActive(false);
}

void GangstersScript::everyFrame() {
  if (objShown_ || object().transform().childCount() > 0) return;
  objShown_ = true;
  if (parkingSpot) parkingSpot->setActive(true);
  if (objDialog) objDialog->ShowObjective(kGangstersParkingObjective, nullptr, 0);
}

}  // namespace busline
