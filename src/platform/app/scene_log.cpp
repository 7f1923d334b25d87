/*
 * Adds a system to the engine that notes the name and unscaled time of each loaded scene through a
 * callback holding references to both.
 */
#include "platform/app/scene_log.h"

#include "platform/core/engine.h"

namespace bl {

SceneLog& SceneLog::attach(Engine& engine) {
  SceneLog& log = engine.addSystem<SceneLog>();
  engine.scenes().onSceneLoaded(nullptr, [&log, &engine](const std::string& name) {
    log.entries_.push_back({engine.time().unscaledTime(), name});
  });
  return log;
}

SceneLog* SceneLog::find(Engine& engine) {
  return engine.system<SceneLog>();
}

}  // namespace bl
