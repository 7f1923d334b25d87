#pragma once
// Random player input for soak runs: taps, holds and drags on whatever the
// UI shows and takes pointers (buttons, sliders, pedals, the steering
// wheel), now and then a tap anywhere, keys and the back key. Everything it
// does goes through the input module as a script's pointer and key lines
// would, and is written as such lines to a log, so that a run that went wrong
// replays with --script. Deterministic for a seed: it draws from its own
// generator, never from the game's.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/monkey_targets.h"
#include "platform/app/script.h"
#include "platform/math/vec.h"

namespace bl {

class Engine;
class Object;

// What the game tells the monkey; every part may be left empty.
struct MonkeyHooks {
  // How much likelier an on-screen target is picked than a plain one (1): more for what leads on
  // into the game, 0 for what must not be pressed in a soak (the button that quits the game).
  std::function<float(Object& target)> weight;
  // The keys it presses besides the back key ("escape"); empty: the arrow keys and space.
  std::vector<std::string> keys;
  // Where the player is, as a short text ("Level 3"): the summary lists every place reached.
  std::function<std::string(Engine&)> place;
};

class Monkey {
 public:
  enum class Action { Tap, Hold, Drag, TapAnywhere, Key, Back, Count };
  static constexpr int kFingers = 2;  // pointers held at once: a pedal and the wheel
  static const char* actionName(Action action);

  // `log` (may be null) receives one script line per input, flushed as it goes.
  Monkey(Engine& engine, std::uint64_t seed, MonkeyHooks hooks, std::ostream* log);

  // Before each frame, with the run's unscaled clock (s): goes on with what is held, maybe starts
  // something new.
  void beforeFrame(double now);
  // Lets go of every pointer and key and ends the log with a quit at `now`.
  void finish(double now);

  // Actions by kind, scenes loaded, places reached, errors seen, peak resident size.
  nlohmann::json summary() const;
  long actions(Action action) const { return counts_[static_cast<int>(action)]; }

 private:
  struct Step {
    double time;  // s of run time, at the earliest
    enum class Phase { Down, Drag, Up } phase;
    Vec2 at;
  };
  struct Gesture {
    int pointerId;
    std::vector<Step> steps;
    size_t next = 0;
  };
  struct HeldKey {
    std::string name;
    double release;  // s of run time
  };

  void startSomething(double now);
  void startGesture(Action action, const MonkeyTarget* target, double now);
  // A random point on the screen that lands on nothing weighted 0; false when none was found.
  bool pointAnywhere(Vec2 screen, Vec2& point);
  // False when the key is held already.
  bool pressKey(const std::string& name, double now, double holdSeconds);
  void advance(double now);
  void notePlaceAndErrors(double now);

  void pointer(int id, Step::Phase phase, Vec2 at, double now);
  void key(const std::string& name, bool down, double now);
  void writeLine(const nlohmann::json& line);
  // A finger that holds nothing and did nothing this frame (an up and the next down never share one).
  std::optional<int> freePointer(double now) const;

  double uniform(double lo, double hi);
  std::uint64_t nextRandom();

  Engine& engine_;
  MonkeyHooks hooks_;
  std::ostream* log_;
  Script::Hooks input_;
  std::uint64_t state_;
  std::vector<Gesture> gestures_;
  double lastStepAt_[kFingers] = {-1, -1};  // s of run time, per finger
  std::vector<HeldKey> keys_;
  double nextActionAt_ = 0.5;  // s: the first frames settle the boot screen
  long counts_[static_cast<int>(Action::Count)] = {};
  std::map<std::string, int> tapsByPath_;  // this scene's, so that untried targets come first
  std::string scene_;
  std::string place_;
  std::vector<std::string> placesInOrder_;
  std::map<std::string, int> placeVisits_;
  int errorsSeen_ = 0;
  std::optional<double> firstErrorAt_;
};

// Peak resident memory of this process in kB (VmHWM), 0 when the system does not tell.
long peakResidentKb();

}  // namespace bl
