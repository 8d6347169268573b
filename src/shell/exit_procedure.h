// The end of every run: what went wrong, in DOS's words, and the version line.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/dos_error.h"

// The words for an extended error code and class.
[[nodiscard]] std::string dosErrorText(platform::DosError error);
// The words for the call that failed last, read right after it.
[[nodiscard]] std::string dosErrorText();

// The failure as one line of text, for standard error: the file in hand
// (none when `file` is empty) and DOS's account (`dosText`, or the program's
// words for a file failure DOS has no account of), or "*** CTRL-BREAK ***".
[[nodiscard]] std::string failureText(std::string_view file, int code, std::string_view dosText);

// The line that tells how a drive letter is meant here, when `file` begins
// with one that has no mapping on a system without drive letters; otherwise
// empty.
[[nodiscard]] std::string driveHint(std::string_view file);

// Installs the exit procedure, which reports the failure the run ends with
// (platform::endingFailure) on `console` at every end of the run.
void installExitProcedure(platform::Console& console);
