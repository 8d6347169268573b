/*
 * Picks out the file errors by listing them; a code left out, such as 5 (access denied) or 32
 * (sharing violation), gives false.
 */
#include "platform/exit_code.h"

namespace platform::exit_code {

bool isFileError(int code) {
  switch (code) {
    case kFileNotFound:
    case kPathNotFound:
    case kInvalidDrive:
    case kReadPastEnd:
    case kWriteError:
    case kFileNotAssigned:
    case kFileNotOpen:
    case kNotOpenForInput:
    case kNotOpenForOutput:
    case kWriteProtected:
    case kUnknownUnit:
    case kDriveNotReady:
    case kUnknownCommand:
    case kCrcError:
      return true;
    default:
      return false;
  }
}

}  // namespace platform::exit_code
