#pragma once
// The two frame loops: headless (fixed steps, never sleeps) and the window.
// Both end early when a stop signal arrives.
#include "platform/app/command_line.h"

namespace bl {

class Engine;
class GlContext;
class Monkey;
class Script;
class ScreenshotQueue;

// Both return the number of frames run. `context` (offscreen, or the window) is presented after each
// frame. `monkey` (may be null) adds its random input before each frame.
long runHeadless(Engine& engine, const CommandLine& options, Script* script, Monkey* monkey,
                 GlContext* context, ScreenshotQueue& screenshots);
long runWindow(Engine& engine, const CommandLine& options, Script* script, Monkey* monkey, GlContext& context,
               ScreenshotQueue& screenshots);

}  // namespace bl
