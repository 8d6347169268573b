/*
 * Reports how a run ended, on the console and, for a failure, in short form on standard error.
 * installExitProcedure keeps the console and the routine installed before it, and puts
 * exitProcedure in that routine's place. At the end of the run exitProcedure reads the exit code
 * and the ending failure, writes its lines, finishes the console and hands on to the earlier
 * routine. The wording comes from separate functions: dosErrorText turns a code and class into
 * words, failureText joins them to a file name, and driveHint adds advice on an unmapped drive
 * letter.
 */
#include "shell/exit_procedure.h"

#include "base/text.h"
#include "base/version.h"
#include "chart/chart_places.h"
#include "platform/drive_map.h"
#include "platform/exit_code.h"
#include "platform/process.h"

namespace {

// Indexed by the error code itself, so an entry's place is its meaning and the "Reserved" entries
// must stay to keep the later ones in step. The size 89 is also the bound in dosErrorText; the two
// must change together.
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
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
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
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
    "Reserved",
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

// Class 8, not found, adds nothing: the code's text says as much.
const char* classText(int errorClass) {
  namespace c = platform::dos_class;
  // The words carry their own " - " because dosErrorText appends them as they are. Class 0 and the
  // classes without a case add nothing.
  switch (errorClass) {
    case c::kOutOfResource:
      return " - Out of resource";
    case c::kTemporary:
      return " - Temporary situation";
    case c::kAuthorization:
      return " - Authorization";
    case c::kInternal:
      return " - Internal";
    case c::kHardwareFailure:
      return " - Hardware failure";
    case c::kSystemFailure:
      return " - System failure";
    case c::kApplicationError:
      return " - Application program error";
    case c::kBadFormat:
      return " - Bad format";
    case c::kLocked:
      return " - Locked";
    case c::kMedia:
      return " - Media error";
    case c::kAlreadyExists:
      return " - Already exists";
    default:
      return "";
  }
}

// What a file failure is when DOS has no failed call to tell of (a record
// shorter than it must be, a write that went wrong after the open).
const char* fileFailureText(int code) {
  // An empty answer means the program has no words for the code either; failureText then leaves
  // out the colon as well.
  switch (code) {
    case platform::exit_code::kReadPastEnd:
      return "Disk read error";
    case platform::exit_code::kWriteError:
      return "Disk write error";
    case platform::exit_code::kFileNotAssigned:
      return "File not assigned";
    case platform::exit_code::kFileNotOpen:
      return "File not open";
    case platform::exit_code::kNotOpenForInput:
      return "File not open for input";
    case platform::exit_code::kNotOpenForOutput:
      return "File not open for output";
    default:
      return "";
  }
}

// A read-only store or chart is refused with DOS's access denied, which is
// reported on the file like a file failure.
bool reportNamesFile(const platform::Failure& failure) {
  return platform::exit_code::isFileError(failure.code) ||
         (failure.code == platform::exit_code::kAccessDenied && failure.readOnlyRefusal);
}

// Not owned: the console given to installExitProcedure must live until the exit procedure has run,
// which uses it without a null check.
platform::Console* runConsole = nullptr;
platform::ExitRoutine previousRoutine = nullptr;

void exitProcedure() {
  // Put back before anything is reported, so that this routine is no longer the installed one
  // while it works.
  platform::installExitRoutine(previousRoutine);
  platform::Console& console = *runConsole;
  // Read before the first write below, so that it tells of output lost during the run and not of a
  // report line that fails here. It decides later whether a write error is put down to standard
  // output or to the file.
  bool outputLost = console.failed();
  // A failing write here ends the report, not another report.
  console.setHaltOnFailure(false);
  console.writeLine();
  const platform::Failure& failure = platform::endingFailure();
  int code = platform::exitCode();
  // A fatal end writes no more on the console, but it still gets its line on standard error below,
  // where only success is silent.
  if (code == platform::exit_code::kOk || code == platform::exit_code::kFatal) {
    // nothing more
  } else if (code >= platform::exit_code::kCtrlBreak) {
    console.writeLine("*** CTRL-BREAK ***");
  } else {
    console.setColor(12);
    if (reportNamesFile(failure)) console.writeLine("Access on " + failure.inHand + " caused : ");
    console.writeLine(dosErrorText(failure.dos));
    std::string hint = driveHint(failure.inHand);
    if (!hint.empty()) console.writeLine(hint);
    console.writeLine();
    console.setColor(14);
    console.writeLine(versionLine());
    console.writeLine();
  }
  // The last lines may yet fail to reach standard output, which turns a
  // success into a write error: standard error must say so too.
  console.finish();
  if (code == platform::exit_code::kOk && console.failed()) {
    code = platform::exit_code::kWriteError;
    outputLost = true;
  }
  if (code != platform::exit_code::kOk) {
    // Cron keeps standard error apart from the transcript: the failure gets
    // there too, in one line, with the file's whole name.
    const std::string& file = failure.name;
    // With no DOS error at hand dosErrorText gives an empty string, and failureText falls back on
    // the program's own words. A read past the end of CONFIG.BBS, code 100, thus ends as
    // "busyhour: CONFIG.BBS: Disk read error (exit 100)".
    std::string text = outputLost && code == platform::exit_code::kWriteError
                           ? std::string("Disk write error on standard output")
                           : failureText(file, code, dosErrorText(failure.dos));
    platform::writeStandardErrorLine("busyhour: " + text + " (exit " + std::to_string(code) + ")");
    std::string hint =
        code < platform::exit_code::kCtrlBreak && code != platform::exit_code::kFatal ? driveHint(file) : "";
    if (!hint.empty()) platform::writeStandardErrorLine("busyhour: " + hint);
  }
  // Comes last because the earlier routine may write to the console itself: the one set by
  // beginPreviewRun shows the charts once this transcript is finished.
  if (previousRoutine) previousRoutine();
}

}  // namespace

std::string failureText(std::string_view file, int code, std::string_view dosText) {
  // Decided before the file is looked at, so a break with FD.LOG in hand does not name FD.LOG.
  if (code >= platform::exit_code::kCtrlBreak) return "*** CTRL-BREAK ***";
  // The only fatal end this system can reach: the DOS version always passes.
  if (code == platform::exit_code::kFatal) return "TIMELOG.BBS not found in the current directory";
  std::string what(dosText.empty() ? std::string_view(fileFailureText(code)) : dosText);
  if (file.empty()) return what;
  return std::string(file) + (what.empty() ? "" : ": " + what);
}

std::string driveHint(std::string_view file) {
  char letter = platform::unmappedDriveOf(file);
  if (letter == 0) return {};
  // The colon counts as a separator too, so "C:HBAR.ASC" gives "HBAR.ASC" for the chart test; a
  // name without a separator is taken whole.
  std::size_t slash = file.find_last_of("\\/:");
  // The charts are the only files written into the text directory.
  bool textPath = chartKindOfName(file.substr(slash == std::string_view::npos ? 0 : slash + 1)).has_value();
  std::string hint = std::string("Map drive ") + letter + ": with DRIVE in BUSYHOUR.CTL";
  return hint + (textPath ? ", or set TEXTPATH." : ".");
}

std::string dosErrorText(platform::DosError error) {
  std::string text;
  // Codes 1 to 88 are looked up, and from 89 on the number itself is shown, as the table has no
  // entry there. Code 0 leaves the text empty, so {0, 0} gives "", which failureText takes to mean
  // that DOS has no account.
  if (error.code >= 89) {
    text = "Error: " + std::to_string(error.code) + "h";
  } else if (error.code > 0) {
    text = kCodeTexts[error.code];
  }
  return text + classText(error.errorClass);
}

std::string dosErrorText() { return dosErrorText(platform::lastDosError()); }

void installExitProcedure(platform::Console& console) {
  // Set before the routine is installed, so that exitProcedure finds a console whenever it is
  // called. Install once per run: a second call would save exitProcedure as its own previous
  // routine, and its last step would then call itself.
  runConsole = &console;
  previousRoutine = platform::installExitRoutine(exitProcedure);
}
