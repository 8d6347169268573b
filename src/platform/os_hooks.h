// The seams between the shared code of the platform layer and the code of
// one operating system (posix/ or windows/, chosen by the build). Only the
// platform layer includes this.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace platform::os {

// Safe to call from a signal handler or a console control handler: the next
// console output or wait ends the run with exit code 255. (Shared.)
void noteCtrlBreak();

// Keeps `error` as the most recent failed call. (Shared.)
void setLastDosError(DosError error);

// Marks the failure just recorded as the refusal of a read-only file.
// (Shared.)
void noteReadOnlyRefusal();

// Removes a file of the program's own, without a report. (Per system.)
void removeFile(const std::string& name);

}  // namespace platform::os
