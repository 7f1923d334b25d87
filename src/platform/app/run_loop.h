#pragma once
// The two frame loops: headless (fixed steps, never sleeps) and the window.
#include "platform/app/command_line.h"

namespace bl {

class Engine;
class GlContext;
class Script;

// Both return the number of frames run. `context` (offscreen, or the window) is presented after each frame.
long runHeadless(Engine& engine, const CommandLine& options, Script* script, GlContext* context);
long runWindow(Engine& engine, const CommandLine& options, Script* script, GlContext& context);

}  // namespace bl
