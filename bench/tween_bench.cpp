// The cost of stepping 10,000 concurrent tweens in one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween_module.h"
#include "platform/tween/tween_system.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kLongSeconds = 1e6f;  // s: no tween ends while the benchmark runs
constexpr double kFrameSeconds = 1.0 / 60;

struct TweenScene {
  TweenScene() { bl::registerTweenModule(engine); }
  bl::TweenSystem& tweens() { return *engine.system<bl::TweenSystem>(); }
  bl::Object* object(int i) {
    while (static_cast<int>(objects.size()) <= i) objects.push_back(engine.createObject("Tweened"));
    return objects[i];
  }
  bl::Engine engine;
  std::vector<bl::Object*> objects;
};

// One local move on each of 10,000 objects.
void BM_TweenFrame10kMoves(benchmark::State& state) {
  TweenScene scene;
  for (int i = 0; i < kTweens; ++i) {
    scene.tweens().moveLocal(scene.object(i), {static_cast<float>(i), 1, 2}, kLongSeconds);
  }
  scene.engine.runFrame(kFrameSeconds);  // every tween reads its start here
  for (auto _ : state) scene.engine.runFrame(kFrameSeconds);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenFrame10kMoves)->Unit(benchmark::kMicrosecond);

// The mix a menu screen makes: moves, rotations, scales and values with an
// update callback, ten tweens per object on 1,000 objects.
void BM_TweenFrame10kMixed(benchmark::State& state) {
  TweenScene scene;
  float sink = 0;
  for (int i = 0; i < kTweens; ++i) {
    bl::Object* o = scene.object(i / 10);
    bl::TweenSystem& t = scene.tweens();
    switch (i % 5) {
      case 0:
        t.moveLocalX(o, 100, kLongSeconds).setEase(bl::Ease::BackOut);
        break;
      case 1:
        t.rotateLocal(o, {0, 90, 0}, kLongSeconds).setEase(bl::Ease::Linear);
        break;
      case 2:
        t.rotateAroundZ(o, 90, kLongSeconds).setEase(bl::Ease::SineOut);
        break;
      case 3:
        t.scale(o, {2, 2, 2}, kLongSeconds).setEase(bl::Ease::ElasticOut);
        break;
      default:
        t.value(o, 0, 1, kLongSeconds).setOnUpdate([&sink](float v) { sink += v; });
        break;
    }
  }
  scene.engine.runFrame(kFrameSeconds);
  for (auto _ : state) scene.engine.runFrame(kFrameSeconds);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenFrame10kMixed)->Unit(benchmark::kMicrosecond);

// 10,000 delayed calls that end every frame and each make their successor:
// the cost of completing, freeing and reusing tween slots.
void BM_TweenFrame10kRestarting(benchmark::State& state) {
  TweenScene scene;
  struct Restart {
    bl::TweenSystem* tweens;
    bl::Object* object;
    void operator()() const { tweens->delayedCall(object, 0, *this); }
  };
  for (int i = 0; i < kTweens; ++i) {
    scene.tweens().delayedCall(scene.object(i), 0, Restart{&scene.tweens(), scene.object(i)});
  }
  for (auto _ : state) scene.engine.runFrame(kFrameSeconds);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenFrame10kRestarting)->Unit(benchmark::kMicrosecond);

}  // namespace
