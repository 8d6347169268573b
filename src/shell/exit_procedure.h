// The end of every run: what went wrong, in DOS's words, and the version line.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/dos_error.h"

// The words for an extended error code and class.
std::string dosErrorText(platform::DosError error);
// The words for the most recent failed call.
std::string dosErrorText();

// Installs the exit procedure, which names the platform's file in hand and
// writes to `console` at every end of the run.
void installExitProcedure(platform::Console& console);
