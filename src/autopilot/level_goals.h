#pragma once
// What the autopilot drives to in the level scene: the switched-on child of
// "Levels", its gates "Route/..." in order, then its spots "Spots/..." in
// order. A gate counts as passed once the game removes it or switches it off
// after showing it (gates further on may start hidden), or once the bus has
// crossed the gate's plane close to it.
#include <optional>
#include <string>
#include <vector>

#include "autopilot/drive_plan.h"
#include "platform/core/ref.h"

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

struct CityModel;

class LevelGoals {
 public:
  // The active level's goals; empty (with `problem` saying why) when the scene has none.
  static LevelGoals find(bl::Engine& engine);

  bool found() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }

  int gateCount() const { return static_cast<int>(gates_.size()); }
  int gatesPassed() const { return nextGate_; }
  bool gatesDone() const { return nextGate_ >= gateCount(); }
  // The gates not passed yet, in order.
  std::vector<GateGoal> gatesLeft() const;
  // Marks gates passed by the bus's move from `before` to `now` (plan view), or by the game.
  // True when a gate was passed.
  bool update(bl::Vec2 before, bl::Vec2 now);
  // The next gate is behind the bus (the driver's own reckoning along its path).
  void passNextGate() {
    if (nextGate_ < gateCount()) ++nextGate_;
  }

  // The bay of the spot to drive to, from the city's bays (a spot stands on its bay's
  // middle); a spot without one gets a bay of a bus's size where it stands.
  std::optional<BayGoal> currentBay() const;
  int spotCount() const { return static_cast<int>(spots_.size()); }
  int spotsDone() const { return nextSpot_; }
  bool onLastSpot() const { return nextSpot_ + 1 >= spotCount(); }
  // The bus has been served at the current spot: the next one is the goal.
  void finishSpot() { ++nextSpot_; }

 private:
  struct Gate {
    bl::Ref<bl::Object> object;
    GateGoal goal;
    bool seenActive = false;
  };
  bool gone(const Gate& gate) const;

  std::vector<Gate> gates_;
  int nextGate_ = 0;
  std::vector<BayGoal> spots_;
  int nextSpot_ = 0;
  std::string problem_;
};

// The bay of `city` whose middle is within 2 m of `spot` (plan view).
std::optional<BayGoal> bayAt(const CityModel& city, bl::Vec2 spot);

}  // namespace busline
