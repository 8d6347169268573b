// The DOS extended error information: the code and class of a failed
// operating-system call, and the failure a run ends with, which carries
// DOS's account and the file's name as the report gives them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// DOS error classes, as DOS reports them alongside the code.
namespace dos_class {
inline constexpr int kOutOfResource = 1;
inline constexpr int kTemporary = 2;
inline constexpr int kAuthorization = 3;
inline constexpr int kInternal = 4;
inline constexpr int kHardwareFailure = 5;
inline constexpr int kSystemFailure = 6;
inline constexpr int kApplicationError = 7;
inline constexpr int kNotFound = 8;
inline constexpr int kBadFormat = 9;
inline constexpr int kLocked = 10;
inline constexpr int kMedia = 11;
inline constexpr int kAlreadyExists = 12;
}  // namespace dos_class

struct DosError {
  int code = 0;
  int errorClass = 0;
};

// The extended error code and class that stand for an errno value.
[[nodiscard]] DosError dosErrorFromErrno(int err);

// Records a failed call; returns its DOS code.
[[nodiscard]] int recordFailure(int err);
// Records a failure that no system call reported (a file whose bytes are
// not what they must be); returns its code.
[[nodiscard]] int recordDosError(DosError error);

// DOS's account of the call that failed last, as DOS keeps its extended
// error and C its errno: read only right after a failed call, by the code
// that makes the failure's value of it (failureOn). The failure report reads
// the value, never this.
DosError lastDosError();

// A failure of an operation, as the run that it ends reports it. Every
// operation below the shell that can fail returns one; only the shell ends
// the run with it (platform::halt).
struct [[nodiscard]] Failure {
  int code = 0;  // the exit code of the run it ends; 0: no failure
  DosError dos;  // DOS's account, which the report gives in DOS's words
  // The file as the line on standard error names it: whole, as the run was
  // given it (from the control file, the BBS's configuration, or the
  // program's own name for it), never an alias; empty for no file.
  std::string name;
  // The file as the console's report names it, cut to 79 bytes.
  std::string inHand = "current file";
  // DOS's access denied on a read-only file, which the report gives on the
  // file, as a failure on a file.
  bool readOnlyRefusal = false;

  explicit operator bool() const { return code != 0; }
};

// `code` on the file `name`, with DOS's account of the call that failed last
// (where the code is none of DOS's, the account stays what it was).
[[nodiscard]] Failure failureOn(std::string_view name, int code);
// A failure with no file to name: Ctrl-Break, the end of a run that could
// not start.
[[nodiscard]] Failure failureOf(int code);
// The same failure with the console's report naming the file `shortName`
// (standard error still names it whole): the log readers' reports have
// always given the log's short name, the mailer chart's its name without
// the directory.
[[nodiscard]] Failure reportedAs(Failure failure, std::string_view shortName);

}  // namespace platform
