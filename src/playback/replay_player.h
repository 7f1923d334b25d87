#pragma once
// Plays a replay back: the level starts from the recorded state and clock,
// every frame is stepped by its recorded frame time (headless or in a window),
// the bus is given the recorded values at each physics step instead of the
// controls', and the recorded taps happen again at their frames. At the end
// the state hash is checked against the one the recording ended in.
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "playback/replay_file.h"

namespace bl {
class Engine;
}

namespace busline {

class CarControl;
class InputManager;

class ReplayPlayer : public bl::EngineSystem {
 public:
  // Puts back the recorded start and waits for the level's load. Returns why the replay cannot
  // start, or "".
  static std::string attach(bl::Engine& engine, Replay replay, std::string file);
  static ReplayPlayer* find(bl::Engine& engine);

  ReplayPlayer(bl::Engine& engine, Replay replay, std::string file);
  ~ReplayPlayer() override;

  // s of unscaled time the run's frame N (0 first) is stepped by; 0 past the recording.
  double frameTime(long frame) const;
  // Compares the end state with the recorded one; a difference is logged as an error.
  void finishRun();
  // The taps due by now: as the frame begins, or among the frame steps (from the driver object).
  void runDueEvents(bool frameBegins = false);

  void onBeginFrame() override;
  void onEndFrame() override { inFrame_ = false; }

 private:
  void begin(const std::string& scene);
  void feed(CarControl& car);
  // False when nothing at the path takes a tap now.
  bool click(const std::string& path);

  bl::Engine& engine_;
  Replay replay_;
  std::string file_;
  bool started_ = false;
  bool inFrame_ = false;
  int64_t firstFrame_ = 0;
  size_t nextStep_ = 0;
  size_t nextEvent_ = 0;
  bl::Ref<InputManager> input_;
  bl::Ref<CarControl> car_;
};

// The object "ReplayDriver" made at the level's load: runs the player's taps among the frame steps,
// where a player's or an autopilot's taps happen.
class ReplayDriver : public bl::Component {
 public:
  void everyFrame() override;
  static void describe(bl::TypeBuilder<ReplayDriver>& t);
};

}  // namespace busline
