/*
 * Keeps one control layout out of a list visible and hands over the bus on the first frame. The
 * 1-based layout_ ties the parts together: onCreate loads and checks it, show turns it into a list
 * index, and NextLayoutClicked advances it and saves it.
 */
#include "devscenes/drive_test_start.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "state/saved_progress.h"

namespace busline {

void DriveTestStart::onCreate() {
  const int count = static_cast<int>(controls.size());
  layout_ = SavedProgress(engine()).controls();
  // With an empty list no number passes, and show then ignores layout 1. The replacement is made
  // in memory only; the saved number stays until the button is next pressed.
  if (layout_ < 1 || layout_ > count) {
    engine().log().error("DriveTestStart on '" + object().path() + "': the saved \"Controls\" is " +
                         std::to_string(layout_) + " but there are layouts 1 to " + std::to_string(count) +
                         "; layout 1 is shown");
    layout_ = 1;
  }
  show(layout_, true);
}

void DriveTestStart::onFirstFrame() {
  if (bl::Object* bus = engine().findWithTag("Car")) {
    // Placed while it is still held still, so it drops onto the road there.
    if (startPoint) bus->transform().setPose(startPoint->transform().position(), startPoint->transform().rotation());
    bus->sendMessage("EnableSounds", {}, true);
  } else {
    engine().log().error("DriveTestStart: there is no bus tagged \"Car\" to hand over");
  }
  if (bl::Object* hub = engine().find("InputManager")) hub->sendMessage("Reset", {}, true);
}

void DriveTestStart::NextLayoutClicked() {
  const int count = static_cast<int>(controls.size());
  // This also keeps the modulo below from dividing by zero.
  if (count == 0) return;
  show(layout_, false);
  // Stays within 1 to count: of 3 layouts, 2 leads to 3 and 3 leads back to 1.
  layout_ = layout_ % count + 1;
  show(layout_, true);
  SavedProgress(engine()).setControls(layout_);
  if (bl::Object* hub = engine().find("InputManager")) hub->sendMessage("SwitchControls", layout_, true);
}

void DriveTestStart::show(int layout, bool on) {
  if (layout < 1 || layout > static_cast<int>(controls.size())) return;
  if (bl::Object* o = controls[static_cast<size_t>(layout - 1)].get()) o->setActive(on);
}

void DriveTestStart::describe(bl::TypeBuilder<DriveTestStart>& t) {
  t.field("controls", &DriveTestStart::controls)
      .field("startPoint", &DriveTestStart::startPoint)
      .message("NextLayoutClicked", &DriveTestStart::NextLayoutClicked);
}

}  // namespace busline
