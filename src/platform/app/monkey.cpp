/*
 * Turns a seed into pointer and key input, frame by frame. beforeFrame first notes the scene,
 * place and new errors, then feeds the due steps of what is held, and only then may start
 * something new. A gesture is planned whole when it starts, as timed steps in gestures_ that
 * advance plays out, while keys wait in keys_ for their release time. All input leaves through
 * pointer and key, which write the log line and then call the input hooks. finish has to end the
 * run, since it lifts what is still held and logs the quit.
 */
#include "platform/app/monkey.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/app/scene_log.h"
#include "platform/app/script_hooks.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_system.h"

namespace bl {

using Json = nlohmann::json;

namespace {

// Tested only before a random key. The back key sits in keys_ too but is pressed without this
// test, so it can be held on top of three others.
constexpr size_t kMaxHeldKeys = 3;
constexpr double kDragStepSeconds = 1.0 / 30;  // s between the moves of a drag
// Shares of the actions; the rest goes to what is on screen. The back key is rare: in a level it
// pauses, and a drive needs long spells at the wheel to reach its end.
constexpr double kKeyShare = 0.2;
constexpr double kBackShare = 0.01;
// The shares lie end to end on one roll from 0 to 1: below 0.2 a key, up to 0.21 the back key, up
// to 0.26 a tap anywhere, and the remaining 0.74 a target.
constexpr double kTapAnywhereShare = 0.05;

// A step's position as the log writes it (1/100 px), so that a replay feeds the very same floats.
double logged(float v) {
  // 12.3456 becomes 1234.56, rounds to 1235 and returns as 12.35. It is widened to double first
  // because a float 12.35 would be written with a tail of stray digits.
  return std::round(static_cast<double>(v) * 100) / 100;
}

// A // line in the log ends at the line break, so a break inside a name or an error text would
// leave the rest standing as a script line.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

}  // namespace

const char* Monkey::actionName(Action action) {
  switch (action) {
    case Action::Tap:
      return "tap";
    case Action::Hold:
      return "hold";
    case Action::Drag:
      return "drag";
    case Action::TapAnywhere:
      return "tapAnywhere";
    case Action::Key:
      return "key";
    case Action::Back:
      return "back";
    case Action::Count:
      break;
  }
  return "?";
}

Monkey::Monkey(Engine& engine, std::uint64_t seed, MonkeyHooks hooks, std::ostream* log)
    : engine_(engine), hooks_(std::move(hooks)), log_(log), input_(scriptHooksFor(engine)), state_(seed) {
  // startSomething takes a random number modulo the size of this list, so it must not stay empty.
  if (hooks_.keys.empty()) hooks_.keys = {"up", "down", "left", "right", "space"};
  if (log_) *log_ << "// busline --monkey, seed " << seed << ": replay with --script and the same --seed\n";
}

// Each call moves state_ on by one fixed step, so the number and order of draws decide all later
// input: an added or dropped draw changes what a given seed plays from there on.
std::uint64_t Monkey::nextRandom() {
  // splitmix64: small, fast, and the same on every platform.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The shift keeps the top 53 bits, which a double holds exactly, and the factor 2^-53 brings them
// into 0 up to but not including 1. A fraction of 0.5 between 0.05 and 0.5 gives 0.275.
double Monkey::uniform(double lo, double hi) {
  return lo + (hi - lo) * static_cast<double>(nextRandom() >> 11) * 0x1.0p-53;
}

void Monkey::beforeFrame(double now) {
  notePlaceAndErrors(now);
  advance(now);
  if (timeReached(now, nextActionAt_)) {
    startSomething(now);
    // Counted from now and not from the time that was due, so a long frame is not followed by a
    // burst of actions to catch up.
    nextActionAt_ = now + uniform(0.05, 0.5);
  }
}

void Monkey::notePlaceAndErrors(double now) {
  const std::string& scene = engine_.scenes().activeSceneName();
  if (scene != scene_) {
    scene_ = scene;
    // Only the name is compared: loading the same scene again keeps its counts.
    tapsByPath_.clear();
    if (log_) *log_ << "// " << now << " s: scene " << oneLine(scene) << "\n";
  }
  if (hooks_.place) {
    std::string place = hooks_.place(engine_);
    if (place != place_) {
      place_ = place;
      // An empty place is remembered but not listed, so "Level 3", then "", then "Level 3" again
      // makes two visits.
      if (!place.empty()) {
        if (placeVisits_[place]++ == 0) placesInOrder_.push_back(place);
      }
    }
  }
  const std::vector<LogEntry>& entries = engine_.log().entries();
  // errorsSeen_ counts the log entries of every level read so far and serves as the index to go on
  // from, so each error is noted once.
  for (size_t i = static_cast<size_t>(errorsSeen_); i < entries.size(); ++i) {
    if (entries[i].level != LogLevel::Error) continue;
    if (!firstErrorAt_) firstErrorAt_ = now;
    if (log_) *log_ << "// " << now << " s: error: " << oneLine(entries[i].text) << "\n";
  }
  errorsSeen_ = static_cast<int>(entries.size());
  if (log_) log_->flush();
}

std::optional<int> Monkey::freePointer(double now) const {
  for (int id = 0; id < kFingers; ++id) {
    // An exact comparison works here because pointer stored the very same `now` earlier in this
    // frame. The initial -1 matches no run time, as those start at 0.
    if (lastStepAt_[id] == now) continue;
    auto held = std::find_if(gestures_.begin(), gestures_.end(),
                             [id](const Gesture& g) { return g.pointerId == id; });
    if (held == gestures_.end()) return id;
  }
  return std::nullopt;
}

void Monkey::startSomething(double now) {
  std::vector<MonkeyTarget> targets;
  if (freePointer(now)) targets = findMonkeyTargets(engine_, hooks_.weight);
  // Untried targets of this scene come first, so that every screen gets explored; a few tries
  // are enough, so that the pedals stay in use through a long drive.
  std::vector<std::string> paths;
  double total = 0;
  for (MonkeyTarget& t : targets) {
    paths.push_back(t.object->path());
    // Each earlier try lowers the weight, up to four: a weight of 1 goes to 0.67, 0.5, 0.4 and
    // then stays at 0.33.
    t.weight /= 1.0f + 0.5f * static_cast<float>(std::min(tapsByPath_[paths.back()], 4));
    total += t.weight;
  }
  const double roll = uniform(0, 1);
  // With both fingers busy only a key is possible, whatever the roll says. If the key limit is
  // reached as well, nothing starts this time.
  if (!freePointer(now) || roll < kKeyShare) {
    if (keys_.size() < kMaxHeldKeys &&
        pressKey(hooks_.keys[nextRandom() % hooks_.keys.size()], now, uniform(0.05, 2.0))) {
      ++counts_[static_cast<int>(Action::Key)];
    }
    return;
  }
  if (roll < kKeyShare + kBackShare) {
    if (pressKey("escape", now, uniform(0.05, 0.12))) ++counts_[static_cast<int>(Action::Back)];
    return;
  }
  if (targets.empty() || total <= 0 || roll < kKeyShare + kBackShare + kTapAnywhereShare) {
    startGesture(Action::TapAnywhere, nullptr, now);
    return;
  }
  // Walks along the weights until the pick is used up: with weights 1, 2, 1 and a pick of 2.5, the
  // first leaves 1.5 and the second -0.5, so the second is chosen. The last target is preset in
  // case rounding leaves a small rest.
  double pick = uniform(0, total);
  size_t chosen = targets.size() - 1;
  for (size_t i = 0; i < targets.size(); ++i) {
    pick -= targets[i].weight;
    if (pick <= 0) {
      chosen = i;
      break;
    }
  }
  const MonkeyTarget& target = targets[chosen];
  ++tapsByPath_[paths[chosen]];
  const double how = uniform(0, 1);
  Action action = Action::Tap;
  switch (target.kind) {
    case MonkeyTarget::Kind::Button:
      action = how < 0.85 ? Action::Tap : how < 0.95 ? Action::Hold : Action::Drag;
      break;
    case MonkeyTarget::Kind::Slider:
      action = how < 0.75 ? Action::Drag : Action::Tap;
      break;
    case MonkeyTarget::Kind::Other:
      action = how < 0.5 ? Action::Hold : how < 0.9 ? Action::Drag : Action::Tap;
      break;
  }
  // Names what the coordinates below stand for, for whoever reads the log of a failed run.
  if (log_) *log_ << "// " << now << " s: " << actionName(action) << " " << oneLine(paths[chosen]) << "\n";
  startGesture(action, &target, now);
}

void Monkey::startGesture(Action action, const MonkeyTarget* target, double now) {
  std::optional<int> id = freePointer(now);
  if (!id) return;
  UiSystem* ui = UiSystem::find(engine_);
  const Vec2 screen = ui ? ui->screenSize() : UiSystem::kFallbackScreen;
  Gesture gesture{*id, {}, 0};
  Vec2 start;
  if (target) {
    // The modulo relies on points not being empty; findMonkeyTargets drops elements without any.
    start = target->points[nextRandom() % target->points.size()];
  } else if (!pointAnywhere(screen, start)) {
    return;
  }
  // Counted only here, past the early returns, so a gesture that found no finger or no point is
  // not in the summary.
  ++counts_[static_cast<int>(action)];
  gesture.steps.push_back({now, Step::Phase::Down, start});
  double t = now;
  Vec2 at = start;
  if (action == Action::Drag && target) {
    // Waypoints around the element, a little past its edges: a slider is pulled beyond its ends,
    // the wheel turned round and let go of outside it.
    const Vec2 size = target->high - target->low;
    // A slider from x 100 to 300 is 200 wide, so the waypoints range from 50 to 350, cut off at
    // the screen's edges.
    const Vec2 low = max(target->low - size * 0.25f, Vec2{0, 0});
    const Vec2 high = min(target->high + size * 0.25f, screen - Vec2{1, 1});
    const int waypoints = 1 + static_cast<int>(nextRandom() % 4);
    for (int w = 0; w < waypoints; ++w) {
      const Vec2 to{static_cast<float>(uniform(low.x, high.x)), static_cast<float>(uniform(low.y, high.y))};
      // A leg lasting 0.25 s has 7 moves of 1/30 s each.
      const int moves = std::max(1, static_cast<int>(uniform(0.1, 0.6) / kDragStepSeconds));
      for (int m = 1; m <= moves; ++m) {
        t += kDragStepSeconds;
        // `at` stays at the start of the leg until all its moves are planned, which spaces them
        // evenly and puts the last one on the waypoint.
        gesture.steps.push_back({t, Step::Phase::Drag, at + (to - at) * (static_cast<float>(m) / moves)});
      }
      at = to;
    }
    t += uniform(0.0, 0.5);
  } else if (action == Action::Hold) {
    t += target && target->kind == MonkeyTarget::Kind::Other ? uniform(0.3, 4.0) : uniform(0.3, 1.2);
  } else {
    t += uniform(0.03, 0.15);
  }
  gesture.steps.push_back({t, Step::Phase::Up, at});
  gestures_.push_back(std::move(gesture));
  // The down step is due at once, but beforeFrame has already made its own call, so this one plays
  // it within the same frame.
  advance(now);
}

bool Monkey::pointAnywhere(Vec2 screen, Vec2& point) {
  UiSystem* ui = UiSystem::find(engine_);
  // A stray tap must not land on what the game weighs 0 either (the button that quits).
  for (int attempt = 0; attempt < 8; ++attempt) {
    // After eight misses the caller starts nothing; `point` then still holds the last rejected
    // try.
    point = {static_cast<float>(uniform(0, screen.x - 1)), static_cast<float>(uniform(0, screen.y - 1))};
    Graphic* hit = ui ? ui->raycast(point) : nullptr;
    Object* handler = hit ? PointerRouter::handlerObject(&hit->object()) : nullptr;
    if (!handler || !takesPointersNow(*handler) || !hooks_.weight || hooks_.weight(*handler) > 0) return true;
  }
  return false;
}

bool Monkey::pressKey(const std::string& name, double now, double holdSeconds) {
  auto held = std::find_if(keys_.begin(), keys_.end(), [&](const HeldKey& k) { return k.name == name; });
  // A name is in keys_ at most once, so every down is matched by one up.
  if (held != keys_.end()) return false;
  key(name, true, now);
  keys_.push_back({name, now + holdSeconds});
  return true;
}

void Monkey::advance(double now) {
  // One step per pointer per frame: a down and its up never fall into one frame.
  for (Gesture& g : gestures_) {
    // When frames are longer than the spacing of a drag's steps, the drag ends later than planned
    // instead of skipping moves.
    if (g.next < g.steps.size() && timeReached(now, g.steps[g.next].time)) {
      const Step& step = g.steps[g.next++];
      pointer(g.pointerId, step.phase, step.at, now);
    }
  }
  std::erase_if(gestures_, [](const Gesture& g) { return g.next >= g.steps.size(); });
  for (const HeldKey& k : keys_) {
    if (timeReached(now, k.release)) key(k.name, false, now);
  }
  // Uses the same test as the loop above, so exactly the keys just released are removed.
  std::erase_if(keys_, [now](const HeldKey& k) { return timeReached(now, k.release); });
}

void Monkey::finish(double now) {
  for (const Gesture& g : gestures_) {
    // Lifts the finger at the last point that was fed, not at the planned end of the gesture.
    if (g.next > 0) pointer(g.pointerId, Step::Phase::Up, g.steps[g.next - 1].at, now);
  }
  gestures_.clear();
  for (const HeldKey& k : keys_) key(k.name, false, now);
  keys_.clear();
  // Catches what the last frame logged after its beforeFrame had already looked.
  notePlaceAndErrors(now);
  writeLine({{"t", now}, {"do", "quit"}});
}

void Monkey::pointer(int id, Step::Phase phase, Vec2 at, double now) {
  const char* name = phase == Step::Phase::Down ? "down" : phase == Step::Phase::Drag ? "drag" : "up";
  const double x = logged(at.x), y = logged(at.y);
  // Marks the finger as used for this frame, which is what freePointer checks.
  if (id >= 0 && id < kFingers) lastStepAt_[id] = now;
  writeLine({{"t", now}, {"do", "pointer"}, {"phase", name}, {"x", x}, {"y", y}, {"id", id}});
  if (input_.pointer) input_.pointer(id, name, static_cast<float>(x), static_cast<float>(y));
}

void Monkey::key(const std::string& name, bool down, double now) {
  writeLine({{"t", now}, {"do", "key"}, {"key", name}, {"state", down ? "down" : "up"}});
  if (input_.key) input_.key(name, down);
}

// dump(-1) keeps each input on one line. The replace handler substitutes invalid UTF-8, where the
// default one would throw.
void Monkey::writeLine(const Json& line) {
  if (!log_ || line.is_null()) return;
  *log_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
}

Json Monkey::summary() const {
  Json actions = Json::object();
  long total = 0;
  for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
    actions[actionName(static_cast<Action>(i))] = counts_[i];
    total += counts_[i];
  }
  Json scenes = Json::object();
  if (SceneLog* log = SceneLog::find(engine_)) {
    for (const SceneLog::Entry& e : log->entries()) {
      scenes[e.scene] = scenes.value(e.scene, 0) + 1;
    }
  }
  Json places = Json::array();
  for (const std::string& place : placesInOrder_)
    places.push_back({{"place", place}, {"visits", placeVisits_.at(place)}});
  Json out = {{"actions", actions},
              {"actionsTotal", total},
              {"scenesLoaded", scenes},
              {"places", places},
              {"errors", engine_.log().count(LogLevel::Error)},
              {"peakResidentKb", peakResidentKb()}};
  // The time at which the monkey noticed the error, which can be a frame after it was logged; the
  // key is absent if it noticed none.
  if (firstErrorAt_) out["firstErrorAt"] = *firstErrorAt_;
  return out;
}

long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The label is six characters long, and >> skips the blanks before the number. Without such a
    // file the loop never runs and the result is 0.
    if (!line.starts_with("VmHWM:")) continue;
    std::istringstream fields(line.substr(6));
    long kb = 0;
    fields >> kb;
    return kb;
  }
  return 0;
}

}  // namespace bl
