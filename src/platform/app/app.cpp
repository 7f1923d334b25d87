#include "platform/app/app.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>

#include "platform/app/engine_setup.h"
#include "platform/app/report.h"
#include "platform/app/run_loop.h"
#include "platform/app/script.h"
#include "platform/app/script_hooks.h"
#include "platform/app/stop_request.h"
#include "platform/app/temp_folder.h"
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

bool envSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

bool hasDisplay() {
  return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

// Without this SDL falls back to a driver with no window at all when the display named cannot be
// reached, and the player sees nothing. A driver chosen in the environment is left alone.
void useTheNamedDisplay() {
  if (envSet("SDL_VIDEODRIVER")) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, envSet("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
}

int validate(const AppHooks& hooks) {
  CommandLine none;
  std::string folder = assetsFolder();
  ValidationResult result =
      validateAssets([&](Engine& engine) { setUpEngine(engine, none, hooks, RunMode{}); }, folder);
  GameDataCheck gameData;
  // An assets folder without scenes is reported as such below, not as a list of missing game files.
  if (hooks.validateGameData && result.scenes > 0) gameData = hooks.validateGameData(folder);
  result.errors.insert(result.errors.end(), gameData.errors.begin(), gameData.errors.end());
  const std::string gameFiles =
      gameData.kind.empty() ? "" : " and " + std::to_string(gameData.files) + " " + gameData.kind;
  for (const LoadError& e : result.errors) std::cerr << e.describe() << "\n";
  if (!result.errors.empty()) {
    std::cerr << result.errors.size() << " error(s) in " << result.scenes << " scene(s), " << result.templates
              << " template(s)" << gameFiles << "\n";
    return 1;
  }
  if (result.scenes == 0) {
    std::cerr << "busline: no scenes found in " << folder << "/scenes: nothing was validated\n";
    return 1;
  }
  std::cout << "all " << result.scenes << " scenes, " << result.templates << " templates" << gameFiles
            << " are valid\n";
  return 0;
}

// The monkey's log goes to the temporary folder unless named: a headless run's data folder is
// removed at exit, and the log is what replays a failure.
std::string monkeyLogFile(const CommandLine& options) {
  if (!options.monkeyLog.empty()) return options.monkeyLog;
  std::error_code ec;
  fs::path folder = fs::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  const std::string name =
      "busline-monkey-seed" + std::to_string(options.seed) + "-" + std::to_string(getpid()) + ".jsonl";
  return (folder / name).string();
}

// Refusals that need no engine: exit status 2 with the message, or "". Reads the script into `script`.
std::string checkRunOptions(const CommandLine& options, Script& script) {
  if (!options.script.empty()) {
    std::string error;
    if (!script.load(options.script, error)) return error;
  }
  for (const CommandLine::Screenshot& shot : options.screenshots) {
    if (std::string problem = screenshotTargetProblem(shot.file); !problem.empty()) {
      return "cannot write the screenshot " + shot.file + ": " + problem;
    }
  }
  if (options.monkey) {
    const std::string log = monkeyLogFile(options);
    if (std::string problem = screenshotTargetProblem(log); !problem.empty()) {
      return "cannot write the monkey's log " + log + ": " + problem;
    }
  }
  return "";
}

int play(CommandLine options, const AppHooks& hooks) {
  Script script;
  const bool hasScript = !options.script.empty();
  if (std::string problem = checkRunOptions(options, script); !problem.empty()) {
    std::cerr << "busline: " << problem << "\n";
    return 2;
  }
  bool demo = false;
  if (!options.headless && !hasDisplay()) {
    std::cout << "No display found: running the headless demo instead of opening a window.\n";
    options.headless = true;
    demo = true;
    if (!options.seconds && !options.frames) options.seconds = 20;
  }
  if (hooks.prepareOptions) {
    if (std::string refused = hooks.prepareOptions(options); !refused.empty()) {
      std::cerr << "busline: " << refused << "\n";
      return 2;
    }
  }
  // A headless run is a test or a demo, and a replay starts from its recorded saves: neither may
  // touch the player's own progress.
  TempFolder tempData;
  if ((options.headless || !options.replay.empty()) && options.dataDir.empty()) {
    std::string error;
    if (!tempData.create("busline-run", error)) {
      std::cerr << "busline: " << error << "\n";
      return 1;
    }
    options.dataDir = tempData.path();
  }
  RunMode mode{!options.headless, !options.headless || options.render};
  // The context outlives the engine: the renderer's objects are freed with the engine.
  std::unique_ptr<GlContext> context;
  std::string contextError;
  if (mode.window) {
    WindowSettings window;
    window.fullscreen = options.fullscreen;
    useTheNamedDisplay();
    context = GlContext::createWindow(window, contextError);
    if (!context) {
      std::cerr << "busline: no window could be opened on the display (" << contextError
                << "); use --headless to run without one\n";
      return 1;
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
  if (hooks.applyOptions) {
    if (std::string refused = hooks.applyOptions(engine, options); !refused.empty()) {
      std::cerr << "busline: " << refused << "\n";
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

  auto start = std::chrono::steady_clock::now();
  RunFigures figures;
  std::string monkeyLogPath;
  std::ofstream monkeyLog;
  std::optional<Monkey> monkey;
  ScreenshotQueue screenshots(engine, options.screenshots);
  // A replay of a level loaded from the menus loads it as its first frame begins, as it was.
  bool loaded =
      options.sceneLoadsInFirstFrame ? engine.scenes().loadScene(scene) : engine.scenes().loadSceneNow(scene);
  if (!loaded) {
    engine.log().error("the scene '" + scene + "' could not be loaded (see the errors above)");
  } else {
    Script* activeScript = hasScript ? &script : nullptr;
    if (options.monkey) {
      monkeyLogPath = monkeyLogFile(options);
      monkeyLog.open(monkeyLogPath, std::ios::binary | std::ios::trunc);
      if (!monkeyLog) engine.log().error("cannot write the monkey's log " + monkeyLogPath);
      monkey.emplace(engine, options.seed, hooks.monkey, monkeyLog ? &monkeyLog : nullptr);
    }
    Monkey* activeMonkey = monkey ? &*monkey : nullptr;
    const FrameTimes frameTimes = hooks.frameTimes ? hooks.frameTimes(engine) : FrameTimes{};
    figures.frames =
        options.headless
            ? runHeadless(engine, options, activeScript, activeMonkey, context.get(), screenshots, frameTimes)
            : runWindow(engine, options, activeScript, activeMonkey, *context, screenshots, frameTimes);
  }
  if (loaded && hooks.finishRun) hooks.finishRun(engine);
  figures.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.runSeconds =
      options.headless ? static_cast<double>(figures.frames) * options.fixedDt : figures.wallSeconds;
  figures.stopSignal = stopSignal();
  for (const CommandLine::Screenshot& shot : screenshots.pending()) {
    engine.log().error("screenshot " + shot.file + ": the run ended before its time " +
                       std::to_string(shot.time) + " s");
  }
  if (demo) {
    std::cout << "Headless demo: " << figures.frames << " frames, " << engine.time().timePrecise()
              << " s of game time in " << figures.wallSeconds << " s, scene '"
              << engine.scenes().activeSceneName() << "'.\n";
  }
  // A run cut short by a signal ends as the signal's own status would, once its report and saves are out.
  nlohmann::json monkeySummary;
  if (monkey) {
    // A log cut short (a full disk) would replay as a different run.
    if (monkeyLog.is_open() && !monkeyLog.flush()) {
      engine.log().error("the monkey's log " + monkeyLogPath + " could not be written in full");
    }
    // Before the report is built, so that the peak memory is the run's own.
    monkeySummary = monkey->summary();
    monkeySummary["seed"] = options.seed;
    monkeySummary["log"] = monkeyLogPath;
  }
  int status = figures.stopSignal                        ? 128 + figures.stopSignal
               : engine.log().count(LogLevel::Error) > 0 ? 1
                                                         : 0;
  if (!options.report.empty()) {
    nlohmann::json report = buildReport(engine, figures, script.samples());
    if (hooks.addToReport) hooks.addToReport(engine, report);
    if (monkey) report["monkey"] = monkeySummary;
    std::string error;
    if (!writeReport(report, options.report, error)) {
      std::cerr << "busline: " << error << "\n";
      return 1;
    }
  }
  if (status != 0) {
    std::cerr << "busline: the run logged " << engine.log().count(LogLevel::Error) << " error(s)\n";
  }
  if (monkey && (status != 0 || options.report.empty())) {
    std::cerr << "busline: the monkey's input is in " << monkeyLogPath
              << " (replay it with --script and --seed " << options.seed << ")\n";
  }
  return status;
}

}  // namespace

int runApp(int argc, char** argv, const AppHooks& hooks) {
  installStopHandlers();
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "busline: " << parsed.error << "\n(busline --help lists the options)\n";
    return 2;
  }
  switch (parsed.options.action) {
    case CommandLine::Action::Help:
      std::cout << usageText();
      return 0;
    case CommandLine::Action::Version:
      std::cout << "busline " << hooks.version << "\n";
      return 0;
    case CommandLine::Action::Validate:
      return validate(hooks);
    case CommandLine::Action::Play:
      return play(parsed.options, hooks);
  }
  return 0;
}

}  // namespace bl
