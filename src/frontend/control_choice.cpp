/*
 * Checks a layout number without storing it: 1 and 2 pass silently, anything else, such as 0 or 3,
 * is logged and refused.
 */
#include "frontend/control_choice.h"

#include "platform/core/engine.h"

namespace busline {

bool acceptControlLayout(bl::Engine& engine, const std::string& who, int layout) {
  if (layout == kButtonsLayout || layout == kSteeringLayout) return true;
  engine.log().error(who + ": control layout " + std::to_string(layout) + " is refused (layouts are " +
                     std::to_string(kButtonsLayout) + " and " + std::to_string(kSteeringLayout) + ")");
  return false;
}

}  // namespace busline
