/*
 * Turns the argument list into one options struct, or into an error message that stops at the
 * first problem. Each option has an entry in one of two tables: handlers that check and store a
 * value, and flags that just switch something on. Both write straight into the result while the
 * arguments are walked once, left to right. Rules about combinations wait until that walk is done,
 * so the order in which options are typed does not affect them. The usage text is separate prose
 * that has to be kept in step with the tables by hand.
 */
#include "platform/app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/ads/sim_settings.h"

namespace bl {
namespace {

// The number has to fill the whole text: "12x" stops at the x, and empty text, a leading space or
// a leading + fails at once. A value too large for a long comes back as an error code, not
// wrapped.
bool parseInt(const std::string& text, long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Like the whole-number reader this wants the full text used, so "1.5s" fails with 3 of 4
// characters read. Leading spaces pass, because stod skips them.
bool parseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  size_t used = 0;
  try {
    out = std::stod(text, &used);
  } catch (...) {
    // stod throws both for text that is no number and for one out of range, such as "1e999";
    // either is just a bad value here.
    return false;
  }
  // stod reads "inf" and "nan" as numbers. A nan would also slip past range checks such as s < 0,
  // since its comparisons are false, so both are turned away here.
  return used == text.size() && std::isfinite(out);
}

}  // namespace

std::string usageText() {
  return R"(usage:
  busline                          play in a window (no display: the headless demo)
  busline --headless [options]     run without window or sound device
    --render                       render offscreen while headless
    --screenshot FILE@T            write the screen at game time T (a window, or --render)
    --scene NAME --level N --mode easy|pro --bus N
                                   where to start; they apply to this run only
    --seconds S | --frames N --fixed-dt S --seed N
                                   how long (unscaled run time), how stepped
    --script FILE                  timed input, JSON lines {"t": seconds, "do": ...}
                                   (a regular file of at most 16 MB)
    --autopilot                    the bus drives the level's route by itself
    --sim PROFILE|FILE             how the simulated ad networks and analytics
                                   behave (nothing is ever sent anywhere):
                                   default, none (nothing fills), mobile-only,
                                   video-only, video-skipped, video-failed,
                                   slow (10 s loads), offline; or a JSON file
                                   that starts from "profile" and changes:
                                   bannerFill, interstitialFill, rewardedFill,
                                   rewardedInterstitialFill, nativeFill,
                                   videoFill (true/false per load, the last
                                   repeats); initDelay, loadDelay, showDuration,
                                   autoClose (s, unscaled); rewardedOutcome
                                   (earned|closedEarly|failedToShow);
                                   videoOutcome (finished|skipped|failed);
                                   online, videoSupported, videoInitialized,
                                   nativeHasImage (true/false)
    --data-dir DIR                 where saved progress and files go (headless
                                   runs default to a fresh temporary folder,
                                   removed at exit; a window uses the player's)
    --device-memory-mb N           report this much device memory
    --report FILE|-                a JSON report at exit
    --bench NAME                   run a named whole-game benchmark
    --fullscreen                   start in full screen
    --replay FILE                  play a recorded level run back (the file
                                   sets the level, seed, frame time and length)
    --monkey S                     random player input over whatever is on screen
                                   for S seconds (the run's length; --seed picks it)
    --monkey-log FILE              where the monkey writes what it did, as a
                                   --script file (default: a file in the
                                   temporary folder, named in the report)
  busline --validate | --version | --help
)";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  CommandLine& o = result.options;
  // Returns a copy of the result as it stands, so options read before the problem are still filled
  // in. Callers must look at the error before using them.
  auto fail = [&](const std::string& message) {
    result.error = message;
    return result;
  };

  using Handler = std::function<std::string(const std::string&)>;  // returns an error or ""
  // Builds the handler for a whole number within min and max, both included. Despite the name, min
  // may be 0, as for --frames and --seed.
  auto positiveInt = [](const std::string& name, auto assign, long min, long max) {
    // Captures by copy because the handler outlives this call and its parameters. The copied
    // assign still refers to the options struct, so the number lands there.
    return Handler([=](const std::string& v) -> std::string {
      long n = 0;
      if (!parseInt(v, n) || n < min || n > max) {
        return "bad value '" + v + "' for " + name + " (a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ")";
      }
      assign(n);
      return "";
    });
  };
  std::map<std::string, Handler> withValue = {
      {"--scene",
       [&](const std::string& v) -> std::string {
         // Only the form of the name is checked, so "a/b" and "a..b" are refused. Whether such a
         // scene exists is known once the engine is set up.
         if (v.empty() || v.find('/') != std::string::npos || v.find("..") != std::string::npos) {
           return "bad value '" + v + "' for --scene (a scene name)";
         }
         o.scene = v;
         return "";
       }},
      {"--level", positiveInt(
                      "--level", [&](long n) { o.level = static_cast<int>(n); }, 1, 1000)},
      {"--bus", positiveInt(
                    "--bus", [&](long n) { o.bus = static_cast<int>(n); }, 1, 1000)},
      {"--frames", positiveInt(
                       "--frames", [&](long n) { o.frames = n; }, 0, 1000000000)},
      {"--seed", positiveInt(
                     "--seed", [&](long n) { o.seed = static_cast<unsigned long>(n); }, 0, 4294967295L)},
      {"--device-memory-mb",
       positiveInt(
           "--device-memory-mb", [&](long n) { o.deviceMemoryMb = static_cast<int>(n); }, 1, 1 << 30)},
      {"--mode",
       [&](const std::string& v) -> std::string {
         if (v != "easy" && v != "pro") return "bad value '" + v + "' for --mode (easy or pro)";
         o.mode = v;
         return "";
       }},
      {"--seconds",
       [&](const std::string& v) -> std::string {
         double s = 0;
         // Zero is accepted and still counts as a given length, because the later checks ask
         // whether the optional is set, not what it holds.
         if (!parseDouble(v, s) || s < 0) return "bad value '" + v + "' for --seconds (seconds, 0 or more)";
         o.seconds = s;
         return "";
       }},
      {"--fixed-dt",
       [&](const std::string& v) -> std::string {
         double s = 0;
         if (!parseDouble(v, s) || s <= 0 || s > 1)
           return "bad value '" + v + "' for --fixed-dt (seconds, above 0, at most 1)";
         o.fixedDt = s;
         return "";
       }},
      {"--screenshot",
       [&](const std::string& v) -> std::string {
         size_t at = v.rfind('@');
         double t = 0;
         if (at == std::string::npos || at == 0 || !parseDouble(v.substr(at + 1), t) || t < 0) {
           return "bad value '" + v + "' for --screenshot (FILE@SECONDS)";
         }
         // Repeating the option adds another picture; for the other options with a value, the last
         // one given wins.
         o.screenshots.push_back({v.substr(0, at), t});
         return "";
       }},
      {"--script",
       [&](const std::string& v) -> std::string {
         // An empty string means "not given" wherever this field is read, so an empty value must
         // be an error. The other file, folder and name options below do the same.
         o.script = v;
         return v.empty() ? "empty --script" : "";
       }},
      {"--sim",
       [&](const std::string& v) -> std::string {
         ads::SimSettings settings;
         std::string error;
         // Read here only to report a bad profile or file early. The settings are dropped and the
         // text is kept, to be read again when the engine is set up.
         if (!ads::readSimOption(v, settings, error)) return error;
         o.sim = v;
         return "";
       }},
      {"--data-dir",
       [&](const std::string& v) -> std::string {
         o.dataDir = v;
         return v.empty() ? "empty --data-dir" : "";
       }},
      {"--report",
       [&](const std::string& v) -> std::string {
         o.report = v;
         return v.empty() ? "empty --report" : "";
       }},
      {"--bench",
       [&](const std::string& v) -> std::string {
         o.bench = v;
         return v.empty() ? "empty --bench" : "";
       }},
      {"--replay",
       [&](const std::string& v) -> std::string {
         o.replay = v;
         return v.empty() ? "empty --replay" : "";
       }},
      {"--monkey",
       [&](const std::string& v) -> std::string {
         double s = 0;
         if (!parseDouble(v, s) || s <= 0) return "bad value '" + v + "' for --monkey (seconds, above 0)";
         o.monkey = s;
         return "";
       }},
      {"--monkey-log",
       [&](const std::string& v) -> std::string {
         o.monkeyLog = v;
         return v.empty() ? "empty --monkey-log" : "";
       }},
  };
  // The last action named wins. Parsing carries on after it, so "--help --nonsense" is still an
  // error.
  std::map<std::string, std::function<void()>> flags = {
      {"--headless", [&] { o.headless = true; }},
      {"--render", [&] { o.render = true; }},
      {"--autopilot", [&] { o.autopilot = true; }},
      {"--fullscreen", [&] { o.fullscreen = true; }},
      {"--validate", [&] { o.action = CommandLine::Action::Validate; }},
      {"--version", [&] { o.action = CommandLine::Action::Version; }},
      {"--help", [&] { o.action = CommandLine::Action::Help; }},
  };

  // Names of the options that came with a value. Seed and frame step have defaults, so their
  // fields cannot show whether "--seed 1" was typed; this list can.
  std::vector<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasInlineValue = false;
    // Splits at the first =, so "--report=a=b.json" keeps "a=b.json" as its value.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    if (auto f = flags.find(arg); f != flags.end()) {
      if (hasInlineValue) return fail("option " + arg + " takes no value");
      f->second();
      continue;
    }
    auto h = withValue.find(arg);
    if (h == withValue.end()) return fail("unknown option '" + args[i] + "'");
    if (!hasInlineValue) {
      if (i + 1 >= args.size()) return fail("option " + arg + " needs a value");
      // The next argument is taken whatever it looks like, so in "--seconds -1" the handler gets
      // "-1" and refuses it.
      value = args[++i];
    }
    if (std::string error = h->second(value); !error.empty()) return fail(error);
    given.push_back(arg);
  }
  if (!o.replay.empty()) {
    // The recording decides where the run starts, how it is stepped and driven, and how long it lasts.
    for (const char* taken : {"--scene", "--level", "--mode", "--bus", "--seed", "--fixed-dt", "--seconds",
                              "--frames", "--script", "--bench", "--monkey"}) {
      if (std::find(given.begin(), given.end(), taken) != given.end()) {
        return fail(std::string(taken) + " cannot take effect with --replay: the replay file decides it");
      }
    }
    // Checked apart from the list above because flags are not recorded in it.
    if (o.autopilot) return fail("--autopilot cannot take effect with --replay: the replay drives the bus");
  }
  if (o.seconds && o.frames) return fail("give --seconds or --frames, not both");
  if (o.monkey) {
    if (o.seconds || o.frames) return fail("--monkey S sets the run's length: drop --seconds and --frames");
    if (!o.script.empty())
      return fail("--monkey makes its own input: drop --script (replay its log with --script)");
    if (!o.bench.empty()) return fail("--bench runs its own input: drop --monkey");
    // The run loop then needs no length of its own for the monkey: "--monkey 30" runs as
    // "--seconds 30" would. This must come after the check above, which would otherwise refuse the
    // value set here.
    o.seconds = o.monkey;
  }
  if (!o.monkeyLog.empty() && !o.monkey) return fail("--monkey-log goes with --monkey");
  if (o.render && !o.headless) return fail("--render goes with --headless (a window renders anyway)");
  if (o.headless && !o.render && !o.screenshots.empty()) {
    return fail("--screenshot in a headless run needs --render (nothing is drawn otherwise)");
  }
  // A benchmark returns before the normal loop and the report are reached, so a report or script
  // asked for with it would be silently ignored.
  if (!o.bench.empty() && !o.report.empty())
    return fail("--bench prints its figures and writes no report: drop --report");
  if (!o.bench.empty() && !o.script.empty()) return fail("--bench runs its own input: drop --script");
  return result;
}

}  // namespace bl
