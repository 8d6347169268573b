// Ctrl-C and Ctrl-Break on Windows: the console control handler runs on a
// thread of its own and only notes the break; the run ends at its next
// console output or wait, through the exit procedure.
#include <windows.h>

#include "platform/os_hooks.h"
#include "platform/process.h"
#include "platform/windows/console_cancel.h"

namespace platform {
namespace {

BOOL WINAPI onControl(DWORD event) {
  os::noteCtrlBreak();
  cancelBlockedConsoleWrite();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The window is closing, or the session ends: the process is ended when
  // this returns, so give the run a moment to end on its own first.
  Sleep(4000);
  return TRUE;
}

}  // namespace

void armCtrlBreak() { SetConsoleCtrlHandler(onControl, TRUE); }

}  // namespace platform
