#pragma once
// SIGTERM and SIGINT ask the run to stop: the frame loops end after the frame
// under way, so the report is written and the saves are flushed as at a
// normal end.
namespace bl {

void installStopHandlers();
bool stopRequested();
// Which signal asked (0: none).
int stopSignal();

}  // namespace bl
