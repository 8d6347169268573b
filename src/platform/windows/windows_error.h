// Windows error codes as DOS error codes and classes. Windows kept DOS's
// numbers for the errors DOS had, so most codes pass through; the newer ones
// become the DOS code a sysop would recognise.
#pragma once

#include "platform/dos_error.h"

namespace platform {

[[nodiscard]] DosError dosErrorFromWindows(unsigned long error);

// Records a failed Windows call (its GetLastError value); returns its DOS code.
[[nodiscard]] int recordWindowsFailure(unsigned long error);

}  // namespace platform
