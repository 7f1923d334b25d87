// Loading and unloading a generated scene of many top-level objects, each with a reference to the
// one before it: adding, resolving and removing roots must stay linear in their number.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/engine.h"

namespace {

// Writes a scene file with the requested number of objects to a temporary folder, then times
// loading it followed by loading an empty scene, which takes the objects away again. The component
// type and the asset folder are registered before the first load, because the file names that type
// and is found through that folder. The folder is deleted after the loop.
class RootsBenchLink : public bl::Component {
 public:
  bl::Ref<bl::Object> previous;
  static void describe(bl::TypeBuilder<RootsBenchLink>& t) { t.field("previous", &RootsBenchLink::previous); }
};

std::filesystem::path writeRootsScene(int roots) {
  namespace fs = std::filesystem;
  // The process id in the name keeps runs at the same time from sharing a folder.
  fs::path folder = fs::temp_directory_path() / ("busline-roots-bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "scenes");
  std::ofstream out(folder / "scenes" / "Roots.json");
  out << R"({"objects": [)";
  // Object R0 has none before it and refers to itself. R1 refers to R0, R2 to R1, and so on, so
  // every reference has a target.
  for (int i = 0; i < roots; ++i) {
    if (i) out << ",";
    out << R"({"name": "R)" << i << R"(", "components": [{"type": "RootsBenchLink", "previous": "@/R)"
        << (i ? i - 1 : 0) << R"("}]})";
  }
  out << "]}";
  // The stream closes as the function returns, so the file is complete before the engine reads it.
  return folder;
}

void loadAndUnloadRoots(benchmark::State& state) {
  const int roots = static_cast<int>(state.range(0));
  std::filesystem::path folder = writeRootsScene(roots);
  bl::Engine engine;
  engine.log().setPrintLevel(bl::LogLevel::Error);
  engine.types().add<RootsBenchLink>("RootsBenchLink");
  engine.addAssetFolder(folder.string());
  engine.scenes().addScene("Empty", [](bl::Engine&, bl::LoadContext&) {});
  for (auto _ : state) {
    if (!engine.scenes().loadSceneNow("Roots")) state.SkipWithError("the generated scene did not load");
    engine.scenes().loadSceneNow("Empty");
  }
  // The rate divides roots in millions by seconds, and kInvert turns that into microseconds per
  // root: 80,000 roots in 0.4 s give 0.08 / 0.4 = 0.2, inverted 5.
  state.counters["us_per_root"] =
      benchmark::Counter(static_cast<double>(roots) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}
BENCHMARK(loadAndUnloadRoots)->Arg(20'000)->Arg(80'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
