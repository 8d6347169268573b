#include "platform/clock.h"

#include <windows.h>

#include "platform/process.h"

namespace platform {

Date today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

Moment now() {
  SYSTEMTIME clock{};
  GetLocalTime(&clock);
  return {{clock.wYear, clock.wMonth, clock.wDay}, clock.wHour, clock.wMinute, clock.wSecond};
}

// Ctrl-C is noted on another thread and does not cut a Sleep short, so the
// wait is taken in short steps.
void delayMs(int milliseconds) {
  constexpr int kStep = 20;
  for (int left = milliseconds; left > 0; left -= kStep) {
    Sleep(static_cast<DWORD>(left < kStep ? left : kStep));
    checkCtrlBreak();
  }
  checkCtrlBreak();
}

std::int64_t monotonicMs() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace platform
