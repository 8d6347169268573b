// The usage figures the chart screens are drawn from, and the rules that
// make them from the two sources' start dates and minutes.
#pragma once

#include <cstdint>

#include "base/hour_table.h"
#include "collect/activity_record.h"
#include "collect/time_log_record.h"
#include "config/settings.h"
#include "platform/clock.h"

struct UsageStats {
  HourTable callerPercent{};  // the callers alone
  HourTable totalPercent{};   // callers, plus the mailer when mail is on
  HourTable mailerPercent{};  // the mailer alone
  std::int16_t totalMax = -1;
  std::int16_t mailerMax = -1;
  int totalAvgRow = 0;  // 0: no average row
  int mailerAvgRow = 0;
  std::int16_t bbsDays = 0;
  std::int16_t mailerDays = 0;
  std::int32_t bbsMinutes = 60;
  std::int32_t mailerMinutes = 60;

  bool operator==(const UsageStats&) const = default;
};

// The figures of a run: the days since each start date, each hour's minutes
// as a percentage of the minutes that hour offered over those days, the
// maxima and the rows of the averages. With mail off the mailer counts as
// idle from today, whatever `mailer` holds. Reads no file and no clock.
[[nodiscard]] UsageStats usageStatistics(const TimeLogRecord& log, const ActivityRecord& mailer,
                                         const platform::Date& today, const Settings& settings);
