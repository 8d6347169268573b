/*
 * Carries one run from the two logs to the finished chart files. The mailer record is brought up
 * to date first, the time log comes through the reader passed in, and both feed one UsageStats
 * from which the charts are drawn. The steps depend on their order: day counts give the minutes,
 * minutes the percentages, percentages the maxima and average rows. The caller's settings and
 * mailer record are changed along the way. A failed file operation here ends the process through
 * platform::halt, so nothing is returned to check.
 */
#include "chart/time_log_statistics.h"

#include <optional>
#include <string>

#include "base/status.h"
#include "base/text.h"
#include "chart/chart_titles.h"
#include "chart/day_count.h"
#include "chart/hour_percentages.h"
#include "chart/mailer_chart.h"
#include "chart/system_chart.h"
#include "chart/usage_stats.h"
#include "collect/binkley_log.h"
#include "collect/frontdoor_log.h"
#include "platform/clock.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

constexpr const char* kTimeLog = "TIMELOG.BBS";

// Returns only with a whole record decoded: a missing file halts with kFatal, a failed read with
// the code readRecord gave. The lines after each halt count on it not coming back.
TimeLogRecord readTimeLogBbs(Settings& settings, platform::Console& console) {
  if (!platform::fileExists(kTimeLog)) {
    console.setColor(12);
    console.writeLine("ERROR---> QuickBBS `TIMELOG.BBS` file not found in current path !");
    platform::halt(exit_code::kFatal);
  }
  showStatus(console, settings.debug, "Reading TIMELOG.BBS");
  TimeLogBytes bytes{};
  if (int code = platform::readRecord(kTimeLog, bytes.data(), bytes.size())) platform::halt(code);
  return decodeTimeLogRecord(bytes);
}

// Every mailer system without a case of its own is read as FrontDoor. For DBridge no log is read,
// so the record stays as the caller handed it over.
void bringMailerUpToDate(Settings& settings, ActivityRecord& mailer, platform::Console& console) {
  switch (settings.mailSystem) {
    case MailerSystem::DBridge:
      console.writeLine("*** NOT AVAILABLE ***   - comming up soon -");
      console.clearToEndOfLine();
      break;
    case MailerSystem::Binkley:
      readBinkleyLog(settings, mailer, console);
      break;
    default:
      readFrontDoorLog(settings, mailer, console);
      break;
  }
}

std::string twoWide(int value) { return rightAligned(value, 2); }

void writeDebugLines(const Settings& settings, const ActivityRecord& mailer, const TimeLogRecord& log,
                     const UsageStats& stats, const platform::Date& today, platform::Console& console) {
  if (!settings.debug) return;
  console.setColor(3);
  // The year is counted from 1900, so 1993 shows as 93, like the two-digit years of the start
  // dates.
  std::string line = " DATE:  current: " + twoWide(today.month) + "-" + twoWide(today.day) + "-" +
                     twoWide(today.year - 1900);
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
void writeMean(const Settings& settings, const char* label, const HourTable& values, const char* after,
               bool endLine, platform::Console& console) {
  if (!settings.debug) return;
  console.setColor(3);
  std::string text = std::string(label) + oneDecimal(hourMean(values), 3) + after;
  if (endLine) {
    console.writeLine(text);
  } else {
    console.write(text);
  }
  console.setColor(14);
}

// The average row is found from a whole percentage: a mean of 60 / 24 = 2.5 becomes 3, one of 150
// / 24 = 6.25 becomes 6.
std::int64_t roundedMean(const HourTable& values) { return roundHalfAway(hourMean(values)); }

using ChartWriter = void (*)(std::string&, const UsageStats&, int, const Settings&, const ChartCells&);

// Both variants of one chart screen, the plain one first. The mailer chart's
// failure report has always named its file without the directory.
void writeChartFiles(Settings& settings, const ChartCells& cells, const UsageStats& stats, const char* base,
                     bool reportWithoutDirectory, ChartWriter writeChart, platform::Console& console) {
  // The index picks the file extension and the chart variant together, so the order of outputExt
  // has to match the variants the writer knows.
  for (int v = 0; v < 2; ++v) {
    std::string name = std::string(base) + settings.outputExt[v];
    std::string path = settings.outputDir + name;
    showStatus(console, settings.debug, "Writing " + name);
    // The screen is composed in memory before the file is created, so drawing never leaves a
    // half-written file.
    std::string screen;
    writeChart(screen, stats, v, settings, cells);
    // Declared outside the if so that it lasts through create, write and commit, whichever of them
    // fails.
    std::optional<platform::ReportedAs> reported;
    if (reportWithoutDirectory) reported.emplace(name);
    platform::OutputFile file;
    if (int code = file.create(path)) platform::halt(code);
    if (int code = file.write(screen)) platform::halt(code);
    if (int code = file.commit()) platform::halt(code);
  }
}

}  // namespace

void makeTimeLogStatistics(Settings& settings, const ChartCells& cells, ActivityRecord& mailer,
                           platform::Console& console) {
  makeUsageStatistics(settings, cells, mailer, console, readTimeLogBbs);
}

void makeUsageStatistics(Settings& settings, const ChartCells& cells, ActivityRecord& mailer,
                         platform::Console& console, TimeLogReader readTimeLog) {
  // Has to come before the day count, which reads the firstDate of the record handed to the log
  // readers here.
  if (settings.mail) bringMailerUpToDate(settings, mailer, console);

  UsageStats stats;
  platform::Date today = platform::today();
  stats.mailerDays = daysSince(mailer.firstDate, today);
  // Each hour of the day offers 60 minutes a day, so 10 days make 600. A count of zero or below
  // falls back to one day's 60, which keeps the divisor positive.
  stats.mailerMinutes = stats.mailerDays > 0 ? stats.mailerDays * 60 : 60;
  // Overrides the counts just made from whatever date the record held. Its hourMinutes stay, but
  // are not used below while mail is off.
  if (!settings.mail) {
    stats.mailerMinutes = 60;
    stats.mailerDays = 0;
    mailer.firstDate.clear();
  }

  TimeLogRecord log = readTimeLog(settings, console);
  // A start date after today gives a negative count: 12-01-93 seen from 1 June 1993 is -183 days,
  // hence -10980 minutes.
  stats.bbsDays = daysSince(log.startDate, today);
  // Unlike the mailer's, a negative count stays negative: the percentages
  // take the magnitude.
  stats.bbsMinutes = stats.bbsDays != 0 ? stats.bbsDays * 60 : 60;

  writeDebugLines(settings, mailer, log, stats, today, console);
  if (settings.mail) writeStartLine(displayName(settings.mailSystem), mailer.firstDate, stats.mailerDays, console);
  writeStartLine(displayName(settings.bbsSystem), log.startDate, stats.bbsDays, console);

  settings.avg = averageLabel(settings.avg);
  settings.header = withDayCount(settings.header, stats.bbsDays);
  // Looked up before the next statement fills in the day count, since afterwards the placeholder
  // can no longer be found. With mail off only a header that had it is replaced; a fixed text
  // stays.
  bool mailerPlaceholder = settings.mailHeader.find(Settings::kDayPlaceholder) != std::string::npos;
  settings.mailHeader = withDayCount(settings.mailHeader, stats.mailerDays);
  if (!settings.mail && mailerPlaceholder) settings.mailHeader = "- not available -";

  // 900 busy minutes in an hour over 30 days, of 1800 offered, are 50 percent. The total holds the
  // callers alone at this point, so their mean must be written before the mailer is added.
  stats.totalPercent = hourPercentages(log.busyMinutes, stats.bbsMinutes);
  writeMean(settings, " (BBS middle Avg: ", stats.totalPercent, ")   ", false, console);
  // With mail off the mailer figures stay those of an idle mailer, so that a
  // mailer chart still drawn shows zeros throughout.
  if (settings.mail) {
    stats.mailerPercent = hourPercentages(mailer.hourMinutes, stats.mailerMinutes);
    // The two shares are simply added, so an hour may pass 100: callers at 50 and the mailer at
    // 100 make 150.
    stats.totalPercent = addedHours(stats.totalPercent, stats.mailerPercent);
  }
  // Outside the condition on purpose: with mail off the table is all zeros and the maximum becomes
  // 0 instead of the initial -1.
  stats.mailerMax = hourMaximum(stats.mailerPercent);
  stats.mailerAvgRow = averageRow(roundedMean(stats.mailerPercent), stats.mailerMax);
  if (settings.mail) writeMean(settings, " (Mailer middle Avg: ", stats.mailerPercent, ")   ", false, console);

  stats.totalMax = hourMaximum(stats.totalPercent);
  writeMean(settings, " (middle Avg: ", stats.totalPercent, ")", true, console);
  // Needs totalMax from above, as the row is relative to it. A mean of 54 under a maximum of 150
  // gives row 6, lying between 5 and 6 sixteenths of 150 (46.9 and 56.3).
  stats.totalAvgRow = averageRow(roundedMean(stats.totalPercent), stats.totalMax);

  writeChartFiles(settings, cells, stats, "HBAR.", false, writeSystemChart, console);
  if (settings.mailChart) writeChartFiles(settings, cells, stats, "HBARMAIL.", true, writeMailerChart, console);
}
