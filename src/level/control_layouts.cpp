/*
 * Swaps one control layout for another and saves the choice, after checking the number so that a
 * bad one leaves both the screen and the save untouched.
 */
#include "level/control_layouts.h"

#include "platform/core/engine.h"
#include "state/saved_progress.h"

namespace busline {

bool switchControlLayout(bl::Engine& engine, const std::string& who, const std::vector<bl::Ref<bl::Object>>& layouts,
                         int& shown, int layout) {
  const int count = static_cast<int>(layouts.size());
  if (layout < 1 || layout > count) {
    engine.log().error(who + ": no control layout " + std::to_string(layout) + " (layouts 1 to " +
                       std::to_string(count) + ")");
    return false;
  }
  // A number outside the list, such as 0 before a layout is known, switches nothing off.
  if (shown >= 1 && shown <= count) {
    if (bl::Object* o = layouts[static_cast<size_t>(shown - 1)].get()) o->setActive(false);
  }
  shown = layout;
  // Switched on after the old one goes off, so choosing the layout already shown leaves it
  // visible.
  if (bl::Object* o = layouts[static_cast<size_t>(layout - 1)].get()) o->setActive(true);
  SavedProgress(engine).setControls(layout);
  return true;
}

}  // namespace busline
