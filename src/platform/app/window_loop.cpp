#include "platform/app/run_loop.h"
#include "platform/core/engine.h"

namespace bl {

long runWindow(Engine& engine, const CommandLine& options, Script* script) {
  engine.log().warning("this build opens no window yet: running headless");
  return runHeadless(engine, options, script);
}

}  // namespace bl
