#pragma once
// The whole-game benchmarks (busline --headless --bench NAME).
namespace bl {
class Engine;
struct CommandLine;
}  // namespace bl

namespace busline {

// Runs the benchmark named on the command line; 2 (with a message listing the names) for a name it does not know.
int runGameBench(bl::Engine& engine, const bl::CommandLine& options);

}  // namespace busline
