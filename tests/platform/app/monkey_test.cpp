// The monkey on a small screen of buttons: it is the same for a seed, lands its
// taps only on what a player could tap, and its log replays as a script.
#include "platform/app/monkey.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/app/script.h"
#include "platform/app/script_hooks.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_test_support.h"

namespace bl {
namespace {

constexpr double kMonkeyFrame = 1.0 / 60;  // s

// A screen of buttons: two a player can tap, and four that no tap may reach.
struct MonkeyScreen {
  Engine engine;
  Object* canvasObject = nullptr;
  std::map<std::string, int> clicks;

  MonkeyScreen() {
    engine.log().setPrintLevel(LogLevel::Error);
    ui_test::addModules(engine, {1280, 720});
    canvasObject = engine.createObject("Canvas");
    canvasObject->addComponent<Canvas>()->referenceResolution = {1280, 720};
    button("Play", {-300, 0});
    button("Settings", {300, 0});
    button("Hidden", {0, 200})->object().setActive(false);
    button("Locked", {0, -200})->setInteractable(false);
    button("Quit", {300, -200});
    button("Covered", {-300, 200});
    // An image in front of "Covered" that takes the pointer itself.
    element("Cover", {-300, 200}, {220, 140})->addComponent<Image>();
    // Off the screen's right edge.
    button("Offscreen", {900, 0});
  }

  Object* element(const std::string& name, Vec2 at, Vec2 size) {
    Object* o = engine.createObject(name, &canvasObject->transform());
    auto* rect = o->addComponent<RectTransform>();
    rect->setSizeDelta(size);
    rect->setAnchoredPosition(at);
    return o;
  }

  Button* button(const std::string& name, Vec2 at) {
    Object* o = element(name, at, {200, 120});
    o->addComponent<Image>();
    auto* b = o->addComponent<Button>();
    b->onClick().add([this, name] { ++clicks[name]; });
    return b;
  }

  std::set<std::string> offered;  // what the monkey weighed as a target

  MonkeyHooks hooks() {
    MonkeyHooks h;
    h.weight = [this](Object& target) {
      offered.insert(target.name());
      return target.name() == "Quit" ? 0.0f : 1.0f;
    };
    h.keys = {"space"};
    return h;
  }

  // Runs the monkey for `seconds` and returns its log.
  std::string runMonkey(std::uint64_t seed, double seconds) {
    std::ostringstream log;
    Monkey monkey(engine, seed, hooks(), &log);
    const long frames = static_cast<long>(seconds / kMonkeyFrame);
    for (long f = 0; f < frames; ++f) {
      monkey.beforeFrame(static_cast<double>(f) * kMonkeyFrame);
      engine.runFrame(kMonkeyFrame);
    }
    monkey.finish(static_cast<double>(frames) * kMonkeyFrame);
    return log.str();
  }

  // Runs `log` as a script, the way --script does in the headless loop.
  void replay(const std::string& log) {
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse(log, "monkey.jsonl", error)) << error;
    Script::Hooks hooks = scriptHooksFor(engine);
    for (long f = 0;; ++f) {
      if (!script.runDue(static_cast<double>(f) * kMonkeyFrame, engine, hooks)) break;
      engine.runFrame(kMonkeyFrame);
    }
  }
};

TEST(Monkey, IsTheSameForASeedAndDiffersAcrossSeeds) {
  const std::string first = MonkeyScreen().runMonkey(5, 20);
  EXPECT_EQ(MonkeyScreen().runMonkey(5, 20), first);
  EXPECT_NE(MonkeyScreen().runMonkey(6, 20), first);
  EXPECT_NE(first.find("\"do\":\"pointer\""), std::string::npos);
  EXPECT_NE(first.find("\"do\":\"key\""), std::string::npos);
}

TEST(Monkey, TapsOnlyWhatAPlayerCouldTapAndLeavesOutWhatIsWeightedZero) {
  MonkeyScreen screen;
  screen.runMonkey(9, 60);
  EXPECT_EQ(screen.offered, (std::set<std::string>{"Play", "Settings", "Quit"}));
  EXPECT_GT(screen.clicks["Play"], 5);
  EXPECT_GT(screen.clicks["Settings"], 5);
  for (const char* unreachable : {"Hidden", "Locked", "Quit", "Covered", "Offscreen"}) {
    EXPECT_EQ(screen.clicks[unreachable], 0) << unreachable;
  }
  EXPECT_EQ(screen.engine.log().count(LogLevel::Warning), 0);
}

TEST(Monkey, ItsLogReplaysAsAScriptToTheSameClicks) {
  MonkeyScreen played;
  const std::string log = played.runMonkey(3, 30);
  MonkeyScreen replayed;
  replayed.replay(log);
  EXPECT_EQ(replayed.clicks, played.clicks);
  EXPECT_EQ(replayed.engine.log().count(LogLevel::Error), 0);
}

TEST(Monkey, SummaryCountsEveryActionAndEndsWithAllLetGo) {
  MonkeyScreen screen;
  std::ostringstream log;
  Monkey monkey(screen.engine, 2, screen.hooks(), &log);
  for (long f = 0; f < 600; ++f) {
    monkey.beforeFrame(static_cast<double>(f) * kMonkeyFrame);
    screen.engine.runFrame(kMonkeyFrame);
  }
  monkey.finish(600 * kMonkeyFrame);
  const nlohmann::json summary = monkey.summary();
  long total = 0;
  for (const auto& [kind, count] : summary["actions"].items()) total += count.get<long>();
  EXPECT_EQ(summary["actionsTotal"], total);
  EXPECT_GT(total, 10);
  EXPECT_GT(summary["peakResidentKb"].get<long>(), 0);
  // Every down and every key press has its up, so a replay leaves nothing held.
  const std::string text = log.str();
  auto count = [&](const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\"phase\":\"down\""), count("\"phase\":\"up\""));
  EXPECT_EQ(count("\"state\":\"down\""), count("\"state\":\"up\""));
  EXPECT_NE(text.rfind("{\"do\":\"quit\""), std::string::npos);
}

}  // namespace
}  // namespace bl
