// Runs the engine benchmarks and prints `name value unit` lines: the mean time
// of one iteration, and each counter a case sets. A counter named
// "us_per_vehicle_step" is in microseconds: the unit is the part before "_per".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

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
        size_t per = name.find("_per");
        std::string unit = per == std::string::npos ? "count" : name.substr(0, per);
        if (name.ends_with("_per_second")) unit = "1/s";
        std::printf("%s/%s %.4g %s\n", run.benchmark_name().c_str(), name.c_str(), counter.value, unit.c_str());
      }
      double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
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
