#pragma once
// A part of the engine (physics, rendering, audio, tweens...) that runs at
// fixed moments of every frame. Systems run in the order they were added.
namespace bl {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Before anything else in the frame (input is read here).
  virtual void onBeginFrame() {}
  // After the every-physics-step hooks of one physics step.
  virtual void onPhysicsStep(float /*stepSeconds*/) {}
  // After sequences and delayed calls, before the after-every-frame hooks (tweens, animators).
  virtual void onFrameUpdate(float /*deltaSeconds*/) {}
  // After the after-every-frame hooks.
  virtual void onRender() {}
  // After pending destroys; the last moment of the frame.
  virtual void onEndFrame() {}
  // The loaded scene is about to be replaced.
  virtual void onSceneUnload() {}
  // The replaced scene's objects are gone; the new scene's are not yet enabled.
  virtual void onSceneUnloaded() {}
};

}  // namespace bl
