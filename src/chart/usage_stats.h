// The results of the statistics that the chart screens are drawn from.
#pragma once

#include <cstdint>

#include "base/hour_table.h"

struct UsageStats {
  HourTable totalPercent{};   // callers, plus the mailer when mail is on
  HourTable mailerPercent{};  // the mailer alone
  std::int16_t totalMax = -1;
  std::int16_t mailerMax = -1;
  int totalAvgRow = 0;   // 0: no average row
  int mailerAvgRow = 0;
  std::int16_t bbsDays = 0;
  std::int16_t mailerDays = 0;
  std::int32_t bbsMinutes = 60;
  std::int32_t mailerMinutes = 60;
};
