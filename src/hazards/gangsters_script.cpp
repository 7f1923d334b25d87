/*
 * Polls the number of children each frame and reveals the parking once both conditions hold: no
 * gangsters left and, if required, the earlier spot done. The parking's own active state is the
 * signal from that earlier spot, which is why it starts hidden. After the reveal a flag ends all
 * further work.
 */
#include "hazards/gangsters_script.h"

#include "platform/core/object.h"

namespace busline {

void GangstersScript::describe(bl::TypeBuilder<GangstersScript>& t) {
  t.field("objDialog", &GangstersScript::objDialog)
      .field("parkingSpot", &GangstersScript::parkingSpot)
      .field("waitForEarlierSpot", &GangstersScript::waitForEarlierSpot)
      .readout("gangstersLeft",
               [](const GangstersScript& g) { return static_cast<int>(g.transform().childCount()); })
      .readout("parkingShown", [](const GangstersScript& g) { return g.objectiveShown(); });
}

void GangstersScript::onFirstFrame() {
  if (parkingSpot) parkingSpot->setActive(false);
}

void GangstersScript::everyFrame() {
  if (objShown_) return;
  const bool gangstersLeft = object().transform().childCount() > 0;
  if (parkingSpot && parkingSpot->activeSelf()) {
    // Remembered because the parking is hidden again just below, which erases the signal.
    earlierSpotDone_ = true;
    if (!gangstersLeft) {
      // Switched on by the spot before, after the gangsters: that spot has announced it.
      objShown_ = true;
      return;
    }
    parkingSpot->setActive(false);
  }
  if (gangstersLeft || (waitForEarlierSpot && !earlierSpotDone_)) return;
  objShown_ = true;
  if (parkingSpot) parkingSpot->setActive(true);
  if (objDialog) objDialog->ShowObjective(kGangstersParkingObjective, nullptr, 0);
}

}  // namespace busline
