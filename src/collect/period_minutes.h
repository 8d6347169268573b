// The minutes of a busy period of the mailer, spread over the hours of the
// day it covers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/hour_table.h"

struct PeriodMinutes {
  HourTable added{};  // what each hour of the day received
  int total = 0;      // all of it
  int startHour = 0;  // the hours of its first and last minute, 0 to 23
  int endHour = 0;
};

// The clock minutes `first` to `last` (minutes from a midnight, both
// counted; none when `last` lies before `first`): each hour of the day gets
// those that lie in it, so no more than 60 for each day the period covers.
// The counters stop at 65535. With no minute at all both hours are the one
// of `last`.
PeriodMinutes spreadClockMinutes(HourTable& hours, std::int64_t first, std::int64_t last);

// The "Date: " line of the debug report: the hours in the order the period
// covered them, then their counters after the count.
std::string periodReport(std::string_view dateText, const PeriodMinutes& count, const HourTable& hours);
