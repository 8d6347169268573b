#include "platform/process.h"

#include <atomic>
#include <cstdlib>

#include "platform/console.h"
#include "platform/exit_code.h"
#include "platform/os_hooks.h"
#include "platform/temp_files.h"

namespace platform {
namespace {

ExitRoutine installed = nullptr;
int code = 0;
Failure ending;
bool halting = false;
// Set from a signal handler or from the thread Windows runs a console
// control handler on; a lock-free atomic is safe in both.
std::atomic<bool> breakPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

ExitRoutine installExitRoutine(ExitRoutine routine) {
  ExitRoutine previous = installed;
  installed = routine;
  return previous;
}

int exitCode() { return code; }

const Failure& endingFailure() { return ending; }

void halt(int exitWith) { halt(failureOf(exitWith)); }

void halt(const Failure& failure) {
  if (halting) {
    // A failure inside the exit routine itself: no further report.
    removeTempFiles();
    std::_Exit(code);
  }
  halting = true;
  breakPending = false;
  ending = failure;
  code = failure.code;
  removeTempFiles();
  if (ExitRoutine routine = installed) {
    installed = nullptr;
    routine();
  }
  Console& console = processConsole();
  console.finish();
  // A run whose output was lost has not succeeded.
  if (console.failed() && code == 0) code = exit_code::kWriteError;
  // The run may end deep inside a step: its objects are abandoned, not
  // destroyed, and everything that had to happen at the end has happened.
  std::_Exit(code & 0xFF);
}

bool ctrlBreakPending() { return breakPending; }

void checkCtrlBreak() {
  if (breakPending && !halting) halt(255);
}

namespace os {
void noteCtrlBreak() { breakPending = true; }
}  // namespace os

}  // namespace platform
