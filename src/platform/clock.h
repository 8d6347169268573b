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

// The date and the time of day, read once: a run that dates its log lines by
// `date` judges them against the same moment.
struct Moment {
  Date date;
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 59, or 60 in a leap second
};

Moment now();

// A pause between attempts to open a file that another program holds.
void delayMs(int milliseconds);

// Milliseconds on a clock that only moves forward, for pacing screen updates.
std::int64_t monotonicMs();

}  // namespace platform
