// The DOS extended error information: the code and class of the most recent
// failed operating-system call, kept so that the exit procedure can describe
// it at the end of the run, as DOS does.
#pragma once

namespace platform {

// DOS error classes, as DOS reports them alongside the code.
namespace dos_class {
inline constexpr int kOutOfResource = 1;
inline constexpr int kAuthorization = 3;
inline constexpr int kInternal = 4;
inline constexpr int kApplicationError = 7;
inline constexpr int kNotFound = 8;
inline constexpr int kLocked = 10;
inline constexpr int kMedia = 11;
inline constexpr int kAlreadyExists = 12;
}  // namespace dos_class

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
