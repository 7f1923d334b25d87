/*
 * Shows one message at a time on an overlay canvas of its own. A message is displayed at once when
 * nothing is up or waiting, and queued otherwise; onBeginFrame takes the old one down when its
 * time is over and displays the next in the same frame.
 */
#include "platform/device/toasts.h"

#include "platform/core/engine.h"
#include "platform/device/overlay_widgets.h"
#include "platform/ui/image.h"

namespace bl {

ToastSystem::~ToastSystem() = default;

ToastSystem* ToastSystem::find(Engine& engine) {
  return engine.system<ToastSystem>();
}

void ToastSystem::show(const std::string& text) {
  history_.push_back({engine_.time().unscaledTime(), text});
  engine_.log().info("toast: " + text);
  if (current_.empty() && queue_.empty()) {
    display(text);
  } else {
    queue_.push_back(text);
  }
}

void ToastSystem::onBeginFrame() {
  if (current_.empty()) return;
  // The small slack lets a sum of frame times that falls just short, such as 1.9999995 s, count as
  // the full 2 s.
  if (engine_.time().unscaledTime() - shownAt_ + 1e-6 < kShortSeconds) return;
  takeDown();
  if (!queue_.empty()) {
    std::string next = queue_.front();
    queue_.pop_front();
    display(next);
  }
}

void ToastSystem::display(const std::string& text) {
  current_ = text;
  shownAt_ = engine_.time().unscaledTime();
  Object* root = makeOverlayCanvas(engine_, "Toast Overlay", kOverlaySortOrder);
  overlay_ = root;
  WidgetPlace bubble{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {1100, 96}};
  Image* panel =
      addPanel(*root, "Toast", bubble, Color{0.15f, 0.17f, 0.22f, 0.88f}, overlaySprite(engine_, "panel"));
  panel->type = ImageType::Sliced;
  // addPanel turns this on when it has a sprite, but the sliced bubble has to fill its whole
  // rectangle.
  panel->preserveAspect = false;
  panel->raycastTarget = false;
  addLabel(panel->object(), "Toast Text", fillParent(), text, 34, Color::white());
}

void ToastSystem::takeDown() {
  current_.clear();
  if (Object* root = overlay_.get()) engine_.destroy(root);
  overlay_ = nullptr;
}

}  // namespace bl
