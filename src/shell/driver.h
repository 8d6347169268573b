// The program's one straight run, from the probes to the closing word.
#pragma once

#include "platform/console.h"

// Never returns: the run ends through the exit procedure.
[[noreturn]] void runBusyHour(platform::Console& console);
