// busyhour --show FILE...: chart files on the console, nothing else read or
// written (no control file, no lock, no store).
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

// Shows each file in turn. One that cannot be opened or read gets its line
// on standard error, and the others are still shown; the run ends with the
// DOS code of the first that failed, else 0.
[[noreturn]] void runShow(const std::vector<std::string>& files, platform::Console& console);
