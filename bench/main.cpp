// Runs the engine benchmarks and prints one `name value unit` line each, the
// figure being the mean time of one iteration (or a counter the case sets).
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class LineReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        std::printf("%s error %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        continue;
      }
      for (const auto& [name, counter] : run.counters) {
        std::printf("%s/%s %.4g %s\n", run.benchmark_name().c_str(), name.c_str(), counter.value,
                    name.find("per_second") != std::string::npos ? "1/s" : "");
      }
      double seconds = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(run.time_unit);
      std::printf("%s %.4g us\n", run.benchmark_name().c_str(), seconds * 1e6);
    }
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LineReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
