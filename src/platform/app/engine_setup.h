#pragma once
// Puts the engine's modules together for a run.
#include "platform/app/command_line.h"

namespace bl {

class Engine;
class GlContext;
struct AppHooks;

struct RunMode {
  bool window = false;  // a real window with input and sound
  bool render = false;  // anything is drawn (window or offscreen)
};

// Adds every module, the saved progress in the data folder, the demo types and the game.
// `context` is what the renderer draws with (nullptr: nothing is drawn).
void setUpEngine(Engine& engine, const CommandLine& options, const AppHooks& hooks, RunMode mode,
                 GlContext* context = nullptr);

}  // namespace bl
