#pragma once
// Drives the level's route by itself, as a player would: it answers the
// dialogs, and drives the bus only through the driver input's pedals,
// handbrake and steering value (as the on-screen steering wheel sets it),
// never by moving the bus. It plans a lane path through the gates to the
// spot, steers by pure pursuit on it, slows for turns and for what its rays
// find ahead, backs up and tries again when stuck, and stops straight in the
// bay, holding the handbrake there.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/dialog_buttons.h"
#include "autopilot/driving_rules.h"
#include "autopilot/level_goals.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "vehicle/car_control.h"
#include "vehicle/input/input_manager.h"

namespace busline {

struct CityModel;

class Autopilot : public bl::Component {
 public:
  enum class State {
    Waiting,  // no bus to drive yet, a dialog is open, or the game holds the bus
    Driving,
    Backing,  // stuck or past the mark: reversing along the path before trying again
    Parked,   // standing in the bay (or at the route's end) with the handbrake held
    Off,      // the level is over, or there is nothing this autopilot can drive to
  };

  DrivingSettings settings;
  float stuckSeconds = 2.5f;    // s at a standstill with the accelerator held before backing up
  float waitSeconds = 8;        // s stopped for an obstacle before backing up and trying again
  float backingSeconds = 2.5f;  // s of reversing after getting stuck
  float giveWaySeconds = 5;  // s at most of reversing away from an obstacle waited for, and of standing after
  int maxAttempts = 12;      // tries at getting on between two gates (or into the bay) before giving up

  State state() const { return state_; }
  const char* stateName() const;
  bool parked() const { return state_ == State::Parked; }
  int gatesPassed() const { return goals_.gatesPassed(); }
  int gateCount() const { return goals_.gateCount(); }
  int spotsDone() const { return goals_.spotsDone(); }
  int dialogClicks() const { return dialogs_.clicks(); }
  float pathLength() const { return plan_.path.length(); }
  // Why the autopilot is off, or "".
  const std::string& problem() const { return problem_; }

  void everyFrame() override;

  static void describe(bl::TypeBuilder<Autopilot>& t);

 private:
  enum class Pedal { None, Accelerator, Reverse };

  bool takeBus();
  bool readGoals();
  void replan();
  void passGatesBehind();
  void drive(float dt);
  void backUp(float dt);
  // The path point `along` m, moved aside while driving round something.
  bl::Vec2 aimAt(float along) const;
  bool trySidestep(const BusPose& bus);
  // Gangsters beside the path ahead are run over, as the level asks: steers at the nearest one.
  bool huntGangster();
  bool isGangsterPart(const bl::Object* o) const;
  void startBacking(float seconds, float untilLeft, bool givingWay = false);
  void holdParked();
  void handOver(Pedal pedal, bool handbrake, float steering);
  void stop(const std::string& problem);

  BusPose pose() const;
  std::array<bl::Vec2, 4> wheelContacts() const;
  float signedSpeed() const;  // km/h, negative backwards
  // m from the leading axle to the nearest obstacle towards `target` (infinite: none in range).
  float obstacleDistance(const BusPose& bus, bl::Vec2 target, bool reversing);
  bool inBay(const BusPose& bus) const;

  bl::Ref<InputManager> input_;
  bl::Ref<CarControl> car_;
  bl::Ref<bl::RigidBody> body_;
  std::shared_ptr<const CityModel> city_;
  bl::Ref<bl::Object> gangsters_;  // the level's gangsters, if it has any
  LevelGoals goals_;
  bool goalsRead_ = false;
  DrivePlan plan_;
  std::optional<BayGoal> bay_;
  std::optional<BayGoal> leftBay_;  // the bay of the spot just done, until the next plan
  float progress_ = 0;              // m along the path of the bus's middle
  // Where the path passes each gate not passed when it was planned (m along; infinite when it
  // passes none close by), and how many gates were passed then.
  std::vector<float> gateAlong_;
  int gatesBeforePlan_ = 0;
  bl::Vec2 lastMiddle_;
  DialogButtons dialogs_;
  State state_ = State::Waiting;
  std::string problem_;
  // What the rays last found nearest ahead (or behind), "" when nothing: shows what it waits for.
  std::string obstacle_;
  float stuckFor_ = 0;
  float waitingFor_ = 0;
  float backingLeft_ = 0;
  float backUntilLeft_ = 0;           // m before the stop that a reverse to the mark stops at
  std::optional<float> giveWayTo_;    // m along the path that a reverse to give way goes back to
  float gaveWayAt_ = -bl::kInfinity;  // m along the path where the last give-way began
  bool sidestepAfterBacking_ = false;
  bool replanAfterBacking_ = false;  // the reverse under way is the second for one place stuck at
  float stuckAt_ = -bl::kInfinity;  // m along the path where the bus last got stuck  // the reverse under way
                                    // is the second for one obstacle
  float sidestep_ = 0;       // m right of the path (negative: left) that the bus drives round an obstacle
  float sidestepFrom_ = 0;   // m along the path where driving round begins
  float sidestepUntil_ = 0;  // m along the path where driving round ends
  float holdFor_ = 0;        // s left standing still to let a car given way to go
  int attempts_ = 0;
  bool heldAtSpot_ = false;  // the game took the bus over at a spot that is not the last
};

}  // namespace busline
