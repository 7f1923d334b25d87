#pragma once
// A fixture for the tween tests: an engine with the tween module, an object
// "Stage/Item" to tween, and a component that counts on-complete messages.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/tween/tween_module.h"
#include "platform/tween/tween_system.h"

namespace bl::tween_test {

// s of real time per frame: a power of two, so that every fraction the tests
// look at is exact.
inline constexpr double kFrame = 0.25;

class Receiver : public Component {
 public:
  int calls = 0;
  float lastArg = 0;
  void Done() { ++calls; }
  void DoneWith(float value) {
    ++calls;
    lastArg = value;
  }
  static void describe(TypeBuilder<Receiver>& t) {
    t.message("Done", &Receiver::Done).message("DoneWith", &Receiver::DoneWith);
  }
};

class TweenTest : public ::testing::Test {
 public:
  TweenTest() {
    registerTweenModule(engine);
    engine.types().add<Receiver>("TweenTestReceiver");
    stage = engine.createObject("Stage");
    item = engine.createObject("Item", &stage->transform());
  }

  TweenSystem& tweens() { return *engine.system<TweenSystem>(); }
  void runFrames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
  }
  std::vector<std::string> logged(LogLevel level) {
    std::vector<std::string> texts;
    for (const LogEntry& e : engine.log().entries())
      if (e.level == level) texts.push_back(e.text);
    return texts;
  }
  int problemsLogged() { return engine.log().count(LogLevel::Error) + engine.log().count(LogLevel::Warning); }

  Engine engine;
  Object* stage = nullptr;
  Object* item = nullptr;
};

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace bl::tween_test
