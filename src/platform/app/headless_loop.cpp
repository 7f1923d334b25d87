#include <limits>

#include "platform/app/monkey.h"
#include "platform/app/run_loop.h"
#include "platform/app/script.h"
#include "platform/app/script_hooks.h"
#include "platform/app/stop_request.h"
#include "platform/core/engine.h"
#include "platform/render/gl_context.h"

namespace bl {

long runHeadless(Engine& engine, const CommandLine& options, Script* script, Monkey* monkey,
                 GlContext* context, ScreenshotQueue& screenshots, const FrameTimes& frameTimes) {
  // Without a limit a run ends with its script, or after ten seconds.
  double limit = std::numeric_limits<double>::infinity();
  if (options.seconds)
    limit = *options.seconds;
  else if (!options.frames && !script)
    limit = 10;
  Script::Hooks hooks = scriptHooksFor(engine);
  long frames = 0;
  while (!stopRequested()) {
    if (options.frames && frames >= *options.frames) break;
    // The run's own clock: frames times the frame time, whatever the time scale does to game time.
    double now = static_cast<double>(frames) * options.fixedDt;
    if (timeReached(now, limit)) break;
    if (script) {
      if (!script->runDue(now, engine, hooks)) break;
      if (!options.frames && !options.seconds && script->finished()) break;
    }
    if (monkey) monkey->beforeFrame(now);
    const double prescribed = frameTimes ? frameTimes(frames) : 0;
    const double dt = prescribed > 0 ? prescribed : options.fixedDt;
    screenshots.beforeFrame(dt);
    engine.runFrame(dt);
    if (context) context->present();
    ++frames;
  }
  if (monkey) monkey->finish(static_cast<double>(frames) * options.fixedDt);
  return frames;
}

}  // namespace bl
