// The end of the run: exit routines chained like DOS exit procedures, the
// halt that every fatal failure goes through, and Ctrl-Break.
#pragma once

#include "platform/dos_error.h"

namespace platform {

using ExitRoutine = void (*)();

// Installs `routine` to run at every end of the program and returns the one
// it replaces, which the new routine is expected to call when it is done.
ExitRoutine installExitRoutine(ExitRoutine routine);

// The exit code the run is ending with, as the exit routines see it.
int exitCode();
// The failure the run is ending with, as the exit routines report it: the
// one given to `halt`, or for a bare code one with no file.
const Failure& endingFailure();

// Ends the run: runs the exit routine once, then leaves the process with
// `code`. Files still being written are abandoned, never half replaced.
[[noreturn]] void halt(int code);
// The same with a failure: the exit routine reports it, on its file, and its
// code is the exit code.
[[noreturn]] void halt(const Failure& failure);

// Arms SIGINT (and SIGTERM, SIGHUP) as Ctrl-Break: the signal only sets a flag,
// and the next console output or wait ends the run with exit code 255.
void armCtrlBreak();
bool ctrlBreakPending();
// Ends the run with 255 if Ctrl-Break is pending.
void checkCtrlBreak();

}  // namespace platform
