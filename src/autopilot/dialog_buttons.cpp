#include "autopilot/dialog_buttons.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_click.h"

namespace busline {

bool DialogButtons::update(bl::Engine& engine, double now) {
  bool showing = false;
  for (const std::string& path : paths_) {
    bl::Object* button = engine.find(path);
    if (!button) {
      shownSince_.erase(path);
      continue;
    }
    showing = true;
    auto [since, appeared] = shownSince_.try_emplace(path, now);
    if (appeared || now - since->second < readingSeconds_) continue;
    // A button that does not take the tap yet (still fading in) is tried again next frame.
    if (bl::clickObject(engine, *button)) {
      ++clicks_;
      shownSince_.erase(since);
    }
  }
  return showing;
}

}  // namespace busline
