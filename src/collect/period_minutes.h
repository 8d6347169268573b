// The minutes of a busy period of the mailer, spread over the hours of the
// day it covers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/hour_table.h"

struct PeriodMinutes {
  HourTable added{};  // what each hour of the day received
  int total = 0;      // all of it: the counting rule of the other readers
  int startHour = 0;  // where the period began and ended, 0 to 23
  int endHour = 0;
};

// A period from `start` to `end` (seconds from a midnight, `end` not before
// `start`) counts `sessionMinutes` of its times: one minute more than the
// whole minutes elapsed. Each hour it covers gets the minutes that lie in
// it, the end hour also the extra minute; an hour covered on several days
// gets its minutes of each. The counters stop at 65535.
PeriodMinutes spreadPeriod(HourTable& hours, std::int64_t start, std::int64_t end);

// The "Date: " line of the debug report: the hours in the order the period
// covered them, then their counters after the count.
std::string periodReport(std::string_view dateText, const PeriodMinutes& count, const HourTable& hours);
