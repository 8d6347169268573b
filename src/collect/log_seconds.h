// Seconds between log lines that carry their dates: a busy period may run
// across midnight, a month's end or New Year, and a session open for a day
// is given up.
#pragma once

#include <cstdint>

#include "collect/log_date.h"

// Seconds since 1 Jan 1980 00:00:00 of a real date key (two-digit years 80
// to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079) and a time key of
// hh 0 to 23, mm and ss 0 to 59. Keys outside those ranges give -1.
std::int64_t logSeconds(DateKey date, TimeKey time);

// The seconds of the day of a time key, or -1 outside 00:00:00 to 23:59:59.
inline std::int64_t daySeconds(TimeKey time) {
  if (time < 0) return -1;
  const int hour = time / 10000;
  const int minute = time / 100 % 100;
  const int second = time % 100;
  if (hour > 23 || minute > 59 || second > 59) return -1;
  return hour * 3600 + minute * 60 + second;
}
