#pragma once
// The two frame loops: headless (fixed steps, never sleeps) and the window.
#include "platform/app/command_line.h"

namespace bl {

class Engine;
class Script;

// Both return the number of frames run.
long runHeadless(Engine& engine, const CommandLine& options, Script* script);
long runWindow(Engine& engine, const CommandLine& options, Script* script);

}  // namespace bl
