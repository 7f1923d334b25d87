#pragma once
// Game time as components see it. Game time is scaled by the time scale; the
// engine advances it once a frame and once per physics step.
#include <cstdint>

namespace bl {

class Time {
 public:
  static constexpr float kPhysicsStep = 0.02f;     // s of game time per physics step
  static constexpr float kMaxFrameTime = 1.0f / 3;  // s; longer frames are cut to this
  // s; a wait or delay is due this close to its end: delays come as floats, and 0.1f is a
  // little more than 0.1, which would otherwise push the call one frame late.
  static constexpr double kDueSlack = 1e-5;

  // Frame time in game seconds (the physics step while physics steps run).
  float deltaTime() const { return inPhysicsStep_ ? kPhysicsStep : deltaTime_; }
  float fixedDeltaTime() const { return kPhysicsStep; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  // Game seconds since start (the physics clock while physics steps run).
  float time() const { return static_cast<float>(inPhysicsStep_ ? fixedTime_ : time_); }
  double timePrecise() const { return inPhysicsStep_ ? fixedTime_ : time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }
  // s, this frame's unscaled time exactly as the loop gave it (a replay records it).
  double unscaledDeltaPrecise() const { return unscaledDeltaPrecise_; }

  // Everything that decides when the next physics steps fall and what the clocks read: a replay
  // starts its level from the clock its recording started from.
  struct Clock {
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    double physicsAccumulator = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
  };
  Clock clock() const {
    return {time_, fixedTime_, unscaledTime_, physicsAccumulator_, smoothDeltaTime_, timeScale_};
  }
  void setClock(const Clock& c) {
    time_ = c.time;
    fixedTime_ = c.fixedTime;
    unscaledTime_ = c.unscaledTime;
    physicsAccumulator_ = c.physicsAccumulator;
    smoothDeltaTime_ = c.smoothDeltaTime;
    setTimeScale(c.timeScale);
  }

  // Engine side.
  void beginFrame(double unscaledSeconds, double realtimeSeconds);
  // Number of physics steps this frame; advances the physics clock as they run.
  bool nextPhysicsStep();
  void endPhysicsSteps() { inPhysicsStep_ = false; }

 private:
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double realtime_ = 0;
  double physicsAccumulator_ = 0;
  double unscaledDeltaPrecise_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float smoothDeltaTime_ = 0;
  float timeScale_ = 1;
  int64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace bl
