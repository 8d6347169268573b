#include "chart/usage_report.h"

#include <string>
#include <string_view>

#include "base/text.h"
#include "chart/hour_percentages.h"

namespace {

std::string twoWide(int value) { return rightAligned(value, 2); }

void writeDebugLines(const Settings& settings, const ActivityRecord& mailer, const TimeLogRecord& log,
                     const UsageStats& stats, const platform::Date& today, platform::Console& console) {
  if (!settings.debug) return;
  console.setColor(3);
  std::string line =
      " DATE:  current: " + twoWide(today.month) + "-" + twoWide(today.day) + "-" + twoWide(today.year - 1900);
  if (settings.mail) line += " / Mailer start: " + mailer.firstDate;
  console.writeLine(line + " / BBS start: " + log.startDate);
  if (settings.mail) {
    console.writeLine(" DAYS:  date-Mailer: " + std::to_string(stats.mailerDays) +
                      "  date-BBS: " + std::to_string(stats.bbsDays));
  } else {
    console.writeLine(" DAYS:  date-BBS: " + std::to_string(stats.bbsDays));
  }
  console.setColor(14);
}

void writeStartLine(std::string_view system, const std::string& start, int days, platform::Console& console) {
  console.writeLine(std::string(system) + " Busy Statistics started at " + start + " (" + std::to_string(days) +
                    " days)");
}

// The debug texts of the means share one console line, which the last ends.
void writeMean(const char* label, const HourTable& values, const char* after, bool endLine,
               platform::Console& console) {
  console.setColor(3);
  std::string text = std::string(label) + oneDecimal(hourMean(values), 3) + after;
  if (endLine) {
    console.writeLine(text);
  } else {
    console.write(text);
  }
  console.setColor(14);
}

}  // namespace

void showUsageReport(const Settings& settings, const TimeLogRecord& log, const ActivityRecord& mailer,
                     const UsageStats& stats, const platform::Date& today, platform::Console& console) {
  writeDebugLines(settings, mailer, log, stats, today, console);
  if (settings.mail) writeStartLine(displayName(settings.mailSystem), mailer.firstDate, stats.mailerDays, console);
  writeStartLine(displayName(settings.bbsSystem), log.startDate, stats.bbsDays, console);
  if (!settings.debug) return;
  writeMean(" (BBS middle Avg: ", stats.callerPercent, ")   ", false, console);
  if (settings.mail) writeMean(" (Mailer middle Avg: ", stats.mailerPercent, ")   ", false, console);
  writeMean(" (middle Avg: ", stats.totalPercent, ")", true, console);
}
