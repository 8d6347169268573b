// The DOS extended error information: the code and class of the most recent
// failed operating-system call, kept so that the exit procedure can describe
// it at the end of the run, as DOS does.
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

DosError lastDosError();

// True when the last failure was the refusal to replace a read-only file:
// DOS's access denied, whose report names the file, as a failure on a file
// in hand.
bool lastFailureRefusedReadOnly();

// The file a failure report names: the one opened last, by the name it was
// opened with (or the one a ReportedAs in force gives), cut to 79 bytes.
// Every open of the file layer sets it before it can fail.
const std::string& fileInHand();

// The same file as the line on standard error names it: whole, as the run
// was given it (from the control file, the BBS's configuration, or the
// program's own name for it, relative to the BBS directory unless given
// otherwise), never an alias; empty before any file was in hand.
const std::string& failureName();

// A failure kept to end the run with later, once the run has done what it
// still can: DOS's account, whose code is the exit code, and the file in hand.
struct Failure {
  DosError error;
  std::string fileInHand;
  std::string name;
};

// `error` on the file in hand now.
[[nodiscard]] Failure failureInHand(DosError error);

// While one is alive, files opened are named `name` in the console's failure
// report instead (standard error still names them whole): the log readers' reports have always given the log's short
// name, the mailer chart's its name without the directory.
class ReportedAs {
 public:
  explicit ReportedAs(std::string_view name);
  ~ReportedAs();
  ReportedAs(const ReportedAs&) = delete;
  ReportedAs& operator=(const ReportedAs&) = delete;

 private:
  std::string previous_;
  bool hadPrevious_;
};

}  // namespace platform
