#pragma once
// Temporary, for the drive input test scene until the level start, the
// objective dialog and the in-level settings exist: it shows the control
// layout the saved "Controls" chooses, hands the bus to the player on the
// first frame (at `startPoint` when one is given) as the objective dialog's OK does ("EnableSounds" to the bus,
// "Reset" to "InputManager"), and steps through the layouts on a button.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class DriveTestStart : public bl::Component {
 public:
  std::vector<bl::Ref<bl::Object>> controls;  // the layouts, entry 0 = layout 1
  bl::Ref<bl::Object> startPoint;              // optional: the bus starts at this object's pose

  // The next layout in turn: shown, saved in "Controls" and told to "InputManager".
  void NextLayoutClicked();
  int layout() const { return layout_; }  // 1-based

  void onCreate() override;
  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<DriveTestStart>& t);

 private:
  void show(int layout, bool on);

  int layout_ = 1;
};

}  // namespace busline
