#pragma once
// Answers the level's dialogs as a player would: once a listed button has
// been on screen for a moment, it is tapped. A dialog that needs answering
// gets its button's path added to the list (kDialogButtons).
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

// Paths from the scene's root, in the order they are looked at.
inline const std::vector<std::string> kDialogButtons = {
    "Canvas/ObjectiveDialog/Dialog/OK",  // the objective: hands the bus over
};

class DialogButtons {
 public:
  explicit DialogButtons(const std::vector<std::string>& paths = kDialogButtons, float readingSeconds = 0.4f);

  // Taps each listed button that has shown for the reading time; `now` in s of game time.
  // True while any listed button is on screen (the player is busy with a dialog).
  bool update(bl::Engine& engine, double now);
  int clicks() const { return clicks_; }

 private:
  struct Watched {
    std::string path;
    bl::Ref<bl::Object> button;  // looked up once, then watched (a search every frame costs)
    double lookedUpAt = -1;      // s of game time
    double shownSince = -1;      // s of game time it appeared; -1 while hidden
  };
  bl::Object* resolve(bl::Engine& engine, Watched& watched, double now) const;

  std::vector<Watched> watched_;
  float readingSeconds_;
  int clicks_ = 0;
};

}  // namespace busline
