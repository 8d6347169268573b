// Every exit code the program ends with, in one table. Codes 2 to 99 are the
// DOS error codes of a failed open, passed on unchanged; 100 and up are the
// program's own numbering of file and device failures.
#pragma once

namespace platform::exit_code {
inline constexpr int kOk = 0;
inline constexpr int kFatal = 1;  // old DOS, or TIMELOG.BBS missing
// A command line not understood, before anything is read: the code getopt's
// programs end with, although DOS gives it to a missing file too.
inline constexpr int kUsage = 2;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kReadFault = 30;  // a log whose reading failed part way
inline constexpr int kSharingViolation = 32;
inline constexpr int kLockViolation = 33;
inline constexpr int kReadPastEnd = 100;
inline constexpr int kWriteError = 101;
inline constexpr int kFileNotAssigned = 102;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kNotOpenForInput = 104;
inline constexpr int kNotOpenForOutput = 105;
inline constexpr int kWriteProtected = 150;
inline constexpr int kUnknownUnit = 151;
inline constexpr int kDriveNotReady = 152;
inline constexpr int kUnknownCommand = 153;
inline constexpr int kCrcError = 154;
inline constexpr int kCtrlBreak = 255;

// The codes whose failure report names the file in hand.
bool isFileError(int code);
}  // namespace platform::exit_code
