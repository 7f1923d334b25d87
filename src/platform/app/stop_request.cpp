#include "platform/app/stop_request.h"

#include <csignal>

namespace bl {

namespace {

volatile std::sig_atomic_t requestedBy = 0;
bool quitRequested = false;

extern "C" void onStopSignal(int signal) {
  requestedBy = signal;
}

}  // namespace

void installStopHandlers() {
  std::signal(SIGTERM, onStopSignal);
  std::signal(SIGINT, onStopSignal);
  // A reader that went away makes the report's write fail with an error instead of killing the run.
  std::signal(SIGPIPE, SIG_IGN);
}

bool stopRequested() {
  return requestedBy != 0 || quitRequested;
}
void requestQuit() {
  quitRequested = true;
}
int stopSignal() {
  return requestedBy;
}

}  // namespace bl
