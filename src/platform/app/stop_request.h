#pragma once
// SIGTERM and SIGINT ask the run to stop: the frame loops end after the frame
// under way, so the report is written and the saves are flushed as at a
// normal end.
namespace bl {

void installStopHandlers();
bool stopRequested();
// The game asks to end the run (an exit button): the loops end as on a stop signal.
void requestQuit();
// Which signal asked (0: none).
int stopSignal();

}  // namespace bl
