#include "shell/exit_procedure.h"

#include "base/version.h"
#include "platform/exit_code.h"
#include "platform/process.h"

namespace {

const char* const kCodeTexts[89] = {
    "",
    "Invalid function number",
    "File not found",
    "Path not found",
    "Too many open files, no file handles left",
    "File access denied",
    "Invalid file handle",
    "Memory control blocks destroyed",
    "Not enough memory",
    "Invalid memory block address",
    "Invalid environment",
    "Invalid format",
    "Invalid file access mode",
    "Invalid data",
    "Reserved",
    "Invalid drive was specified",
    "Cannot remove current directory",
    "Cannot rename across drives",
    "No more files",
    "Attempt to write on write-protected diskette",
    "Unknown unit",
    "Drive not ready",
    "Unknown command",
    "Bad CRC check",
    "Bad request structure length",
    "Seek error",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper",
    "Write fault",
    "Read fault",
    "General failure",
    "Sharing violation",
    "Lock violation",
    "Invalid disk change",
    "FCB unavailable",
    "Sharing buffer overflow",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Network: request not supported",
    "Remote computer not listening",
    "Duplicate name on network",
    "Network: name not found",
    "Network: busy",
    "Network: device no longer exists",
    "NETBIOS command limit exceeded",
    "Network: adapter hardware error",
    "Incorrect responce from network",
    "Unexpected network error",
    "Incompatible remote adapter",
    "Print queue full",
    "Not enough space for print file",
    "Print file was deleted",
    "Network: busy",
    "Network: Access denied",
    "Network: device type incorrect",
    "Network: name not found",
    "Network: name limit exceeded",
    "NETBIOS session limit exceeded",
    "Temporarily paused",
    "Network: request not accepted",
    "Print or disk redirection paused",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "File exists",
    "Reserved",
    "Cannot make directory entry",
    "Fail on interrupt 24h",
    "Too many redirections",
    "Duplicate redirection",
    "Invalid password",
    "Invalid parameter",
    "Network: device fault",
};

const char* classText(int errorClass) {
  switch (errorClass) {
    case 1: return " - Out of resource";
    case 2: return " - Temporary situation";
    case 3: return " - Authorization";
    case 4: return " - Internal";
    case 5: return " - Hardware failure";
    case 6: return " - System failure";
    case 7: return " - Application program error";
    case 9: return " - Bad format";
    case 10: return " - Locked";
    case 11: return " - Media error";
    case 12: return " - Already exists";
    default: return "";
  }
}

platform::Console* runConsole = nullptr;
platform::ExitRoutine previousRoutine = nullptr;

void exitProcedure() {
  platform::installExitRoutine(previousRoutine);
  platform::Console& console = *runConsole;
  // A failing write here ends the report, not another report.
  console.setHaltOnFailure(false);
  console.writeLine();
  int code = platform::exitCode();
  if (code == exit_code::kOk || code == exit_code::kFatal) {
    // nothing more
  } else if (code >= exit_code::kCtrlBreak) {
    console.writeLine("*** CTRL-BREAK ***");
  } else {
    console.setColor(12);
    if (exit_code::isFileError(code)) console.writeLine("Access on " + platform::fileInHand() + " caused : ");
    console.writeLine(dosErrorText());
    console.writeLine();
    console.setColor(14);
    console.writeLine(versionLine());
    console.writeLine();
  }
  if (previousRoutine) previousRoutine();
}

}  // namespace

std::string dosErrorText(platform::DosError error) {
  std::string text;
  if (error.code >= 89) {
    text = "Error: " + std::to_string(error.code) + "h";
  } else if (error.code > 0) {
    text = kCodeTexts[error.code];
  }
  return text + classText(error.errorClass);
}

std::string dosErrorText() { return dosErrorText(platform::lastDosError()); }

void installExitProcedure(platform::Console& console) {
  runConsole = &console;
  previousRoutine = platform::installExitRoutine(exitProcedure);
}
