// What the run shows of the figures: in debug mode today's date, the
// start dates and the day counts; always the start line of each source; in
// debug mode the means of the percentages, on one line.
#pragma once

#include "base/reporter.h"
#include "chart/usage_stats.h"
#include "collect/activity_record.h"
#include "collect/time_log_record.h"
#include "config/settings.h"
#include "platform/clock.h"

void showUsageReport(const Settings& settings, const TimeLogRecord& log, const ActivityRecord& mailer,
                     const UsageStats& stats, const platform::Date& today, Reporter& reporter);
