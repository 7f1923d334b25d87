#include "platform/app/app.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

#include "platform/app/engine_setup.h"
#include "platform/app/report.h"
#include "platform/app/run_loop.h"
#include "platform/app/script.h"
#include "platform/app/validate.h"
#include "platform/core/engine.h"
#include "platform/render/gl_context.h"

namespace bl {

namespace fs = std::filesystem;

std::string assetsFolder() {
  if (const char* env = std::getenv("BUSLINE_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "assets";
  if (!ec && fs::is_directory(beside / "scenes", ec)) return beside.string();
  return BUSLINE_ASSETS_DIR;
}

namespace {

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

int validate(const AppHooks& hooks) {
  CommandLine none;
  ValidationResult result = validateAssets(
      [&](Engine& engine) { setUpEngine(engine, none, hooks, RunMode{}); }, assetsFolder());
  for (const LoadError& e : result.errors) std::cerr << e.describe() << "\n";
  if (!result.errors.empty()) {
    std::cerr << result.errors.size() << " error(s) in " << result.scenes << " scene(s) and " << result.templates
              << " template(s)\n";
    return 1;
  }
  std::cout << "all " << result.scenes << " scenes and " << result.templates << " templates are valid\n";
  return 0;
}

int play(CommandLine options, const AppHooks& hooks) {
  bool demo = false;
  if (!options.headless && !hasDisplay()) {
    std::cout << "No display found: running the headless demo instead of opening a window.\n";
    options.headless = true;
    demo = true;
    if (!options.seconds && !options.frames) options.seconds = 20;
  }
  RunMode mode{!options.headless, !options.headless || options.render};
  // The context outlives the engine: the renderer's objects are freed with the engine.
  std::unique_ptr<GlContext> context;
  std::string contextError;
  if (mode.window) {
    WindowSettings window;
    window.fullscreen = options.fullscreen;
    context = GlContext::createWindow(window, contextError);
    if (!context) {
      std::cout << "No window could be opened (" << contextError << "): running the headless demo instead.\n";
      options.headless = true;
      demo = true;
      mode = RunMode{};
      if (!options.seconds && !options.frames) options.seconds = 20;
    }
  } else if (options.render) {
    context = GlContext::createOffscreen({1280, 720}, contextError);
    if (!context) {
      std::cerr << "busline: offscreen rendering is not available: " << contextError << "\n";
      return 1;
    }
  }
  Engine engine;
  setUpEngine(engine, options, hooks, mode, context.get());
  if (hooks.applyOptions) hooks.applyOptions(engine, options);

  Script script;
  bool hasScript = !options.script.empty();
  if (hasScript) {
    std::string error;
    if (!script.load(options.script, error)) {
      std::cerr << "busline: " << error << "\n";
      return 2;
    }
  }
  std::string scene = options.scene.empty() ? hooks.bootScene : options.scene;
  if (!engine.scenes().hasScene(scene)) {
    std::cerr << "busline: unknown scene '" << scene << "'\n";
    return 2;
  }
  if (!options.bench.empty()) {
    if (!hooks.runBench) {
      std::cerr << "busline: unknown benchmark '" << options.bench << "'\n";
      return 2;
    }
    return hooks.runBench(engine, options);
  }
  if (!engine.scenes().loadSceneNow(scene)) {
    std::cerr << "busline: the scene '" << scene << "' could not be loaded (see the errors above)\n";
  }

  auto start = std::chrono::steady_clock::now();
  RunFigures figures;
  Script* activeScript = hasScript ? &script : nullptr;
  figures.frames = options.headless ? runHeadless(engine, options, activeScript, context.get())
                                    : runWindow(engine, options, activeScript, *context);
  figures.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (demo) {
    std::cout << "Headless demo: " << figures.frames << " frames, " << engine.time().timePrecise()
              << " s of game time in " << figures.wallSeconds << " s, scene '" << engine.scenes().activeSceneName()
              << "'.\n";
  }
  if (!options.report.empty()) {
    nlohmann::json report = buildReport(engine, figures, script.samples());
    if (hooks.addToReport) hooks.addToReport(engine, report);
    std::string error;
    if (!writeReport(report, options.report, error)) {
      std::cerr << "busline: " << error << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int runApp(int argc, char** argv, const AppHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "busline: " << parsed.error << "\n(busline --help lists the options)\n";
    return 2;
  }
  switch (parsed.options.action) {
    case CommandLine::Action::Help: std::cout << usageText(); return 0;
    case CommandLine::Action::Version: std::cout << "busline " << hooks.version << "\n"; return 0;
    case CommandLine::Action::Validate: return validate(hooks);
    case CommandLine::Action::Play: return play(parsed.options, hooks);
  }
  return 0;
}

}  // namespace bl
