// The DOS extended error information: the code and class of the most recent
// failed operating-system call, kept so that the exit procedure can describe
// it at the end of the run, as DOS does.
#pragma once

namespace platform {

struct DosError {
  int code = 0;
  int errorClass = 0;
};

// The extended error code and class that stand for an errno value.
DosError dosErrorFromErrno(int err);

// Records a failed call; returns its DOS code.
int recordFailure(int err);

DosError lastDosError();

}  // namespace platform
