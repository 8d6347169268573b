#include "platform/process.h"

#include <csignal>
#include <unistd.h>

#include "platform/console.h"
#include "platform/exit_code.h"
#include "platform/temp_files.h"

namespace platform {
namespace {

ExitRoutine installed = nullptr;
int code = 0;
bool halting = false;
volatile std::sig_atomic_t breakPending = 0;

void onBreak(int) { breakPending = 1; }

}  // namespace

ExitRoutine installExitRoutine(ExitRoutine routine) {
  ExitRoutine previous = installed;
  installed = routine;
  return previous;
}

int exitCode() { return code; }

void halt(int exitWith) {
  if (halting) {
    // A failure inside the exit routine itself: no further report.
    removeTempFiles();
    _exit(code);
  }
  halting = true;
  breakPending = 0;
  code = exitWith;
  removeTempFiles();
  if (ExitRoutine routine = installed) {
    installed = nullptr;
    routine();
  }
  Console& console = processConsole();
  console.finish();
  // A run whose output was lost has not succeeded.
  if (console.failed() && code == 0) code = exit_code::kWriteError;
  _exit(code & 0xFF);
}

void armCtrlBreak() {
  struct sigaction action {};
  action.sa_handler = onBreak;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // Failed writes are reported by their result, not by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool ctrlBreakPending() { return breakPending != 0; }

void checkCtrlBreak() {
  if (breakPending && !halting) halt(255);
}

}  // namespace platform
