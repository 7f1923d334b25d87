/*
 * Looks for an existing TweenSystem first, so a repeated call keeps its running tweens.
 */
#include "platform/tween/tween_module.h"

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"

namespace bl {

void registerTweenModule(Engine& engine) {
  if (!engine.system<TweenSystem>()) engine.addSystem<TweenSystem>(engine);
}

}  // namespace bl
