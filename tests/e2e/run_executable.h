#pragma once
// Runs the game executable and captures what it prints.
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

RunResult runBusline(const std::vector<std::string>& args);
// Starts the game with its output thrown away; waitBusline gives its exit status (128 + signal when killed).
int startBusline(const std::vector<std::string>& args);
int waitBusline(int pid);
std::string tempPath(const std::string& name);
void writeFile(const std::string& path, const std::string& text);

}  // namespace e2e
