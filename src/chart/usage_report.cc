/*
 * Words finished figures for the Reporter, working out only the means, which it takes from the
 * hour tables as it writes them. The settings, records and figures are read but not changed, so
 * the day counts and percentages must be complete before the call. Calls run in screen order,
 * because successive lines build on one another, above all the means that share a line.
 */
#include "chart/usage_report.h"

#include <string>
#include <string_view>

#include "base/text.h"
#include "chart/hour_percentages.h"

namespace {

std::string twoWide(int value) { return rightAligned(value, 2); }

// The mailer's date and day count appear only with mail on; otherwise the BBS figures stand alone.
void writeDebugLines(const Settings& settings, const ActivityRecord& mailer, const TimeLogRecord& log,
                     const UsageStats& stats, const platform::Date& today, Reporter& reporter) {
  if (!reporter.debug()) return;
  std::string line =
      " DATE:  current: " + twoWide(today.month) + "-" + twoWide(today.day) + "-" + twoWide(today.year - 1900);
  if (settings.mail) line += " / Mailer start: " + mailer.firstDate;
  reporter.debugLine(line + " / BBS start: " + log.startDate);
  if (settings.mail) {
    reporter.debugLine(" DAYS:  date-Mailer: " + std::to_string(stats.mailerDays) +
                       "  date-BBS: " + std::to_string(stats.bbsDays));
  } else {
    reporter.debugLine(" DAYS:  date-BBS: " + std::to_string(stats.bbsDays));
  }
}

// Goes out as a notice and not as a debug line, so it does not depend on debug mode. A negative
// day count is printed with its sign.
void writeStartLine(std::string_view system, const std::string& start, int days, Reporter& reporter) {
  reporter.noticeLine(std::string(system) + " Busy Statistics started at " + start + " (" + std::to_string(days) +
                      " days)");
}

// The debug texts of the means share one console line, which the last ends.
void writeMean(const char* label, const HourTable& values, const char* after, bool endLine, Reporter& reporter) {
  reporter.debugLine(std::string(label) + oneDecimal(hourMean(values), 3) + after, endLine);
}

}  // namespace

void showUsageReport(const Settings& settings, const TimeLogRecord& log, const ActivityRecord& mailer,
                     const UsageStats& stats, const platform::Date& today, Reporter& reporter) {
  writeDebugLines(settings, mailer, log, stats, today, reporter);
  if (settings.mail) writeStartLine(displayName(settings.mailSystem), mailer.firstDate, stats.mailerDays, reporter);
  writeStartLine(displayName(settings.bbsSystem), log.startDate, stats.bbsDays, reporter);
  // Spares working out the means when nobody sees them. Of the calls below, the last must be the
  // one passing true, or the shared line stays open.
  if (!reporter.debug()) return;
  writeMean(" (BBS middle Avg: ", stats.callerPercent, ")   ", false, reporter);
  if (settings.mail) writeMean(" (Mailer middle Avg: ", stats.mailerPercent, ")   ", false, reporter);
  writeMean(" (middle Avg: ", stats.totalPercent, ")", true, reporter);
}
