/*
 * Runs the game as a child process and hands back its exit status and, if wanted, its text.
 * runBusline does it in one call; startBusline and waitBusline split it, so that runs can overlap
 * or be signalled in between. Each started pid needs one waitBusline. runBusline captures into the
 * same two files on each call, so its calls within one process must not overlap.
 */
#include "e2e/run_executable.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::string tempPath(const std::string& name) {
  // The pid in the folder's name keeps test processes running at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("busline-e2e-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

namespace {

pid_t spawn(const std::vector<std::string>& args, const std::string& outFile, const std::string& errFile) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    std::string exe = BUSLINE_EXECUTABLE;
    argv.push_back(exe.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    // _exit, unlike exit, leaves the test process's copied buffers and exit handlers alone.
    if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(127);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

}  // namespace

int startBusline(const std::vector<std::string>& args) { return spawn(args, "/dev/null", "/dev/null"); }

int waitBusline(int pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by SIGTERM (15) gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

RunResult runBusline(const std::vector<std::string>& args) {
  std::string outFile = tempPath("stdout.txt");
  std::string errFile = tempPath("stderr.txt");
  RunResult r;
  r.status = waitBusline(spawn(args, outFile, errFile));
  r.out = readAll(outFile);
  r.err = readAll(errFile);
  return r;
}

}  // namespace e2e
