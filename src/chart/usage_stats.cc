#include "chart/usage_stats.h"

#include "base/text.h"
#include "chart/day_count.h"
#include "chart/hour_percentages.h"

namespace {

std::int64_t roundedMean(const HourTable& values) { return roundHalfAway(hourMean(values)); }

}  // namespace

UsageStats usageStatistics(const TimeLogRecord& log, const ActivityRecord& mailer, const platform::Date& today,
                           const Settings& settings) {
  UsageStats stats;
  if (settings.mail) {
    stats.mailerDays = daysSince(mailer.firstDate, today);
    stats.mailerMinutes = stats.mailerDays > 0 ? stats.mailerDays * 60 : 60;
  }

  stats.bbsDays = daysSince(log.startDate, today);
  // Unlike the mailer's, a negative count stays negative: the percentages
  // take the magnitude.
  stats.bbsMinutes = stats.bbsDays != 0 ? stats.bbsDays * 60 : 60;

  stats.callerPercent = hourPercentages(log.busyMinutes, stats.bbsMinutes);
  stats.totalPercent = stats.callerPercent;
  // With mail off the mailer figures stay those of an idle mailer, so that a
  // mailer chart still drawn shows zeros throughout.
  if (settings.mail) {
    stats.mailerPercent = hourPercentages(mailer.hourMinutes, stats.mailerMinutes);
    stats.totalPercent = addedHours(stats.totalPercent, stats.mailerPercent);
  }
  stats.mailerMax = hourMaximum(stats.mailerPercent);
  stats.mailerAvgRow = averageRow(roundedMean(stats.mailerPercent), stats.mailerMax);
  stats.totalMax = hourMaximum(stats.totalPercent);
  stats.totalAvgRow = averageRow(roundedMean(stats.totalPercent), stats.totalMax);
  return stats;
}
