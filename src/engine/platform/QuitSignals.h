// The signals that end a run the way closing the window does: SIGTERM, SIGINT and SIGHUP.
#pragma once

namespace engine::QuitSignals {

// Installs the handlers, before SDL starts (SDL then leaves them in place). A caught signal only marks
// the run to end: the engine reports that a quit was asked for, the backend's loop ends after its
// frame, and the quit notices run with their saves, as after closing the window. The same signal a
// second time ends the process at once, for a quit that hangs.
void Catch();

// The signal caught (SIGTERM, SIGINT or SIGHUP), 0 while none was.
int Received();
// Its name ("SIGHUP"), empty while none was caught.
const char* ReceivedName();

// Forgets a caught signal and catches again (tests raise the signals themselves).
void ResetForTests();

}  // namespace engine::QuitSignals
