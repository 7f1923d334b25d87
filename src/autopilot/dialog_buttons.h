#pragma once
// Answers the level's dialogs as a player would: once a listed button has
// been on screen for a moment, it is tapped. A dialog that needs answering
// gets its button's path added to the list (kDialogButtons).
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace bl {
class Engine;
}

namespace busline {

// Paths from the scene's root, in the order they are looked at.
inline const std::vector<std::string> kDialogButtons = {
    "Canvas/ObjectiveDialog/Dialog/OK",  // the objective: hands the bus over
};

class DialogButtons {
 public:
  explicit DialogButtons(std::vector<std::string> paths = kDialogButtons, float readingSeconds = 0.4f)
      : paths_(std::move(paths)), readingSeconds_(readingSeconds) {}

  // Taps each listed button that has shown for the reading time; `now` in s of game time.
  // True while any listed button is on screen (the player is busy with a dialog).
  bool update(bl::Engine& engine, double now);
  int clicks() const { return clicks_; }

 private:
  std::vector<std::string> paths_;
  float readingSeconds_;
  std::map<std::string, double> shownSince_;  // path -> game time it appeared
  int clicks_ = 0;
};

}  // namespace busline
