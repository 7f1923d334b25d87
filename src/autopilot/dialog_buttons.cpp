#include "autopilot/dialog_buttons.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_click.h"

namespace busline {

namespace {
constexpr double kLookUpAgainSeconds = 1;  // s of game time between searches for a button not found
}

DialogButtons::DialogButtons(const std::vector<std::string>& paths, float readingSeconds)
    : readingSeconds_(readingSeconds) {
  for (const std::string& path : paths) watched_.push_back({path, {}, -1, -1});
}

bl::Object* DialogButtons::resolve(bl::Engine& engine, Watched& watched, double now) const {
  if (watched.button) return watched.button.get();
  if (watched.lookedUpAt >= 0 && now - watched.lookedUpAt < kLookUpAgainSeconds) return nullptr;
  watched.lookedUpAt = now;
  // The path's first name is a root; the rest is found below it, switched on or not.
  const size_t slash = watched.path.find('/');
  const std::string rootName = watched.path.substr(0, slash);
  for (bl::Object* root : engine.roots()) {
    if (root->name() != rootName) continue;
    bl::Transform* found = slash == std::string::npos
                               ? &root->transform()
                               : root->transform().find(watched.path.substr(slash + 1));
    if (found) {
      watched.button = &found->object();
      return watched.button.get();
    }
  }
  return nullptr;
}

bool DialogButtons::update(bl::Engine& engine, double now) {
  bool showing = false;
  for (Watched& w : watched_) {
    bl::Object* button = resolve(engine, w, now);
    if (!button || !button->activeInHierarchy()) {
      w.shownSince = -1;
      continue;
    }
    showing = true;
    if (w.shownSince < 0) w.shownSince = now;
    if (now - w.shownSince < readingSeconds_) continue;
    // A button that does not take the tap yet (still fading in) is tried again next frame.
    if (bl::clickObject(engine, *button)) {
      ++clicks_;
      w.shownSince = -1;
    }
  }
  return showing;
}

}  // namespace busline
