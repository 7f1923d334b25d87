/*
 * Runs the game in a window until a quit event, a stop request, a frame or time limit, or the
 * script ends it. Each pass hands window events to the context, audio and input, then lets the
 * script and monkey act, and only then runs and presents the frame, so their input is in place for
 * it. Script, monkey and time limit follow the real clock, while the engine's step may be
 * prescribed.
 */
#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/app/monkey.h"
#include "platform/app/run_loop.h"
#include "platform/app/script.h"
#include "platform/app/script_hooks.h"
#include "platform/app/stop_request.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_world.h"

namespace bl {

namespace {

void handleWindowEvent(Engine& engine, const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return;
  AudioSystem* audio = engine.system<AudioSystem>();
  if (!audio) return;
  // The game goes quiet while the player is elsewhere.
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) audio->setPaused(true);
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) audio->setPaused(false);
}

}  // namespace

long runWindow(Engine& engine, const CommandLine& options, Script* script, Monkey* monkey, GlContext& context,
               ScreenshotQueue& screenshots, const FrameTimes& frameTimes) {
  using Clock = std::chrono::steady_clock;
  Input* input = engine.system<Input>();
  if (input) {
    PixelSize drawable = context.drawableSize();
    PixelSize window = context.windowSize();
    // A drawable 2880 wide in a 1440 wide window gives 2 pixels per point. A width of 0 falls back
    // to 1 and avoids the division.
    float pixelsPerPoint = window.width > 0 ? static_cast<float>(drawable.width) / window.width : 1;
    input->setScreenSize(drawable.width, drawable.height, pixelsPerPoint);
    input->openDevices();
  }
  Script::Hooks hooks = scriptHooksFor(engine);
  auto last = Clock::now();
  auto start = last;
  long frames = 0;
  bool running = true;
  while (running && !stopRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      context.handleWindowEvent(event);
      handleWindowEvent(engine, event);
      if (input) input->handleEvent(event);
    }
    if (!running) break;
    // Tested before the frame runs, so a limit of 100 runs frames 0 to 99 and a limit of 0 runs
    // none.
    if (options.frames && frames >= *options.frames) break;
    // Script times and --seconds count real time, whatever the time scale does to game time.
    auto now = Clock::now();
    double runSeconds = std::chrono::duration<double>(now - start).count();
    if (options.seconds && runSeconds >= *options.seconds) break;
    if (script && !script->runDue(runSeconds, engine, hooks)) break;
    if (monkey) monkey->beforeFrame(runSeconds);

    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // A prescribed frame time plays the run as it was stepped, however long drawing takes here.
    if (const double prescribed = frameTimes ? frameTimes(frames) : 0; prescribed > 0) dt = prescribed;
    screenshots.beforeFrame(dt);
    engine.runFrame(dt, runSeconds);
    context.present();
    ++frames;

    // Vsync paces most displays; the target frame rate caps the rest.
    RenderWorld* world = RenderWorld::find(engine);
    int target = world ? world->quality().targetFrameRate : 60;
    if (target > 0) {
      // Counted from the frame's start, so the work done is part of the budget: at a target of 60,
      // 10 ms of work leaves about 6.7 ms to sleep. A target of 0 or less sets no cap.
      auto frameEnd =
          now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
      if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
  }
  if (monkey) monkey->finish(std::chrono::duration<double>(Clock::now() - start).count());
  return frames;
}

}  // namespace bl
