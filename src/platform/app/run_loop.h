#pragma once
// The two frame loops: headless (fixed steps, never sleeps) and the window.
// Both end early when a stop signal arrives.
#include <functional>

#include "platform/app/command_line.h"

namespace bl {

class Engine;
class GlContext;
class Monkey;
class Script;
class ScreenshotQueue;

// The unscaled seconds frame N (0 first) is stepped by, when the run prescribes them (a replay);
// 0 or less: the loop's own.
using FrameTimes = std::function<double(long frame)>;

// Both return the number of frames run. `context` (offscreen, or the window) is presented after each
// frame. `monkey` (may be null) adds its random input before each frame.
long runHeadless(Engine& engine, const CommandLine& options, Script* script, Monkey* monkey,
                 GlContext* context, ScreenshotQueue& screenshots, const FrameTimes& frameTimes = {});
long runWindow(Engine& engine, const CommandLine& options, Script* script, Monkey* monkey, GlContext& context,
               ScreenshotQueue& screenshots, const FrameTimes& frameTimes = {});

}  // namespace bl
