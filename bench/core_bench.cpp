// Engine core hot paths: message dispatch, the every-frame walk, sequences.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

// Each case fills an engine with one or two kinds of component and times one operation per
// iteration, either a sent message or a frame of 1/60 s. The components differ in what they ask of
// a frame: one overrides everyFrame, one overrides nothing, and one waits inside a sequence. Types
// are registered by name before any object receives them.
class Counter : public bl::Component {
 public:
  int count = 0;
  void Bump() { ++count; }
  void everyFrame() override { ++count; }
  static void describe(bl::TypeBuilder<Counter>& t) {
    // Registering Bump under its name is what lets messageDispatch reach it with a plain string.
    t.field("count", &Counter::count).message("Bump", &Counter::Bump);
  }
};

// Fields and nothing per step, like most of a city's components.
class Still : public bl::Component {
 public:
  float value = 0;
  static void describe(bl::TypeBuilder<Still>& t) { t.field("value", &Still::value); }
};

class Waiter : public bl::Component {
 public:
  static void describe(bl::TypeBuilder<Waiter>&) {}
  // The loop never finishes. A wait of 0.05 s is about three frames of 1/60 s, and as the
  // benchmark starts all its sequences together, they come due together instead of being spread
  // over the frames.
  bl::Sequence loop() {
    while (true) co_await bl::waitSeconds(0.05);
  }
};

void messageDispatch(benchmark::State& state) {
  bl::Engine engine;
  engine.types().add<Counter>("Counter");
  bl::Object* o = engine.createObject("Target");
  o->addComponent<Counter>();
  for (auto _ : state) o->sendMessage("Bump");
}
BENCHMARK(messageDispatch);

void frameWith10000EveryFrameObjects(benchmark::State& state) {
  bl::Engine engine;
  engine.types().add<Counter>("Counter");
  for (int i = 0; i < 10000; ++i) engine.createObject("Object")->addComponent<Counter>();
  // One untimed frame keeps first-frame work for the new components out of the result.
  engine.runFrame(1.0 / 60);
  for (auto _ : state) engine.runFrame(1.0 / 60);
}
BENCHMARK(frameWith10000EveryFrameObjects)->Unit(benchmark::kMicrosecond);

// 10,000 components that do nothing per step beside one that does: the frame should
// cost what the one costs.
void frameWith10000StillObjects(benchmark::State& state) {
  bl::Engine engine;
  engine.types().add<Still>("Still");
  engine.types().add<Counter>("Counter");
  for (int i = 0; i < 10000; ++i) engine.createObject("Object")->addComponent<Still>();
  engine.createObject("Busy")->addComponent<Counter>();
  engine.runFrame(1.0 / 60);
  for (auto _ : state) engine.runFrame(1.0 / 60);
}
BENCHMARK(frameWith10000StillObjects)->Unit(benchmark::kMicrosecond);

void frameWith10000Sequences(benchmark::State& state) {
  bl::Engine engine;
  engine.types().add<Waiter>("Waiter");
  for (int i = 0; i < 10000; ++i) {
    Waiter* w = engine.createObject("Waiter")->addComponent<Waiter>();
    w->startSequence(w->loop());
  }
  for (auto _ : state) engine.runFrame(1.0 / 60);
}
BENCHMARK(frameWith10000Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace
