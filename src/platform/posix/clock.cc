/*
 * Gives the local date and time, a wait that checks for Ctrl-Break, and a millisecond count for
 * measuring intervals.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/process.h"

namespace platform {

Date today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Moment now() {
  std::time_t clock = std::time(nullptr);
  std::tm local{};
  localtime_r(&clock, &local);
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

// 1500 becomes 1 second and 500000000 nanoseconds. A signal cuts nanosleep short and leaves the
// remainder in left, so the wait resumes with that after the check.
void delayMs(int milliseconds) {
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) checkCtrlBreak();
  checkCtrlBreak();
}

std::int64_t monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace platform
