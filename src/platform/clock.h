// The system date and the waits of the run.
#pragma once

#include <cstdint>

namespace platform {

struct Date {
  int year = 0;   // four digits
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
};

Date today();

// A pause between attempts to open a file that another program holds.
void delayMs(int milliseconds);

// Milliseconds on a clock that only moves forward, for pacing screen updates.
std::int64_t monotonicMs();

}  // namespace platform
