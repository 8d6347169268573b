#include "shell/driver.h"

#include <optional>
#include <string>

#include "base/console_reporter.h"
#include "base/text.h"
#include "base/version.h"
#include "chart/chart_cells.h"
#include "chart/chart_files.h"
#include "chart/chart_places.h"
#include "chart/chart_texts.h"
#include "chart/usage_report.h"
#include "chart/usage_stats.h"
#include "collect/activity_record.h"
#include "collect/activity_store.h"
#include "collect/mailer_readers.h"
#include "collect/opus_log.h"
#include "collect/time_log_record.h"
#include "config/bbs_config.h"
#include "config/control_file.h"
#include "config/settings.h"
#include "config/system_kinds.h"
#include "diag/config_report.h"
#include "diag/data_dump.h"
#include "platform/clock.h"
#include "platform/exit_code.h"
#include "platform/probes.h"
#include "platform/process.h"
#include "platform/run_lock.h"
#include "shell/exit_procedure.h"

namespace {

// The one way a step's failure ends the run.
void endRunOn(const platform::Failure& failure) {
  if (failure) platform::halt(failure);
}

void writeBanner(const Settings& settings, platform::Console& console) {
  console.write('\xDA' + replicate('\xC4', 78) + '\xBF');
  std::string title = settings.debug ? std::string("BusyHour  >Debug<  v") : std::string("BusyHour   Version ");
  title += std::string(kVersion) + "  -  " + kVersionDate;
  console.write('\xB3' + replicate(' ', 21) + title + rightAligned("\xB3", settings.debug ? 21 : 22));
  console.write('\xC0' + replicate('\xC4', 78) + '\xD9');
}

// Whether the run is in debug mode is the control file's to say, so its
// complaints are told by a reporter without the debug report.
Settings controlFileSettings(platform::Console& console) {
  Settings settings;
  ConsoleReporter reporter(console, /*debug=*/false);
  endRunOn(readControlFile(settings, reporter));
  return settings;
}

// Where the chart screens go, once the BBS's configuration (with its name
// shown) has been read; a kind without one (OPUS) shows an empty line
// instead.
std::optional<ChartOutput> chartOutput(const Settings& settings, Reporter& reporter) {
  std::optional<BbsConfigFields> config;
  if (!bbsKind(settings.bbsSystem).config.fileName) {
    reporter.noticeLine();
  } else {
    endRunOn(readBbsConfig(settings, reporter, config));
  }
  return chartOutputOf(settings, config);
}

// The mailer's log brought into BUSYHOUR.DAT, leaving `activity` as it now
// stands.
LogReading readMailerLog(const Settings& settings, const platform::Moment& now, ActivityRecord& activity,
                         platform::Console& console, Reporter& reporter) {
  if (const MailerLogReader read = mailerLogReader(settings.mailSystem)) return read(settings, activity, reporter, now);
  console.writeLine("*** NOT AVAILABLE ***   - comming up soon -");
  console.clearToEndOfLine();
  return {};
}

// A log that was not there to be read is no failure of the run, but cron
// is to mail the sysop word of it, quiet or not. A read that failed part way
// is kept for the end of the run, the first one if there are two.
void tellOfLog(const LogReading& reading, std::string_view keyword, std::string_view activity,
               std::optional<platform::Failure>& readFault) {
  if (reading.end == LogReading::End::Failed) platform::halt(reading.failure);
  if (reading.end == LogReading::End::ReadFault && !readFault) readFault = reading.failure;
  if (reading.end != LogReading::End::Missing) return;
  const char* why = "not found";
  if (reading.absence == platform::FileAbsence::NoPermission) why = "permission denied on its directory";
  if (reading.absence == platform::FileAbsence::NotAFile) why = "not a file";
  const std::string counted = std::string("no ") + std::string(activity) + " activity counted";
  if (reading.log.empty()) {
    platform::writeStandardErrorLine("busyhour: no " + std::string(keyword) + " in BUSYHOUR.CTL; " + counted);
    return;
  }
  platform::writeStandardErrorLine("busyhour: " + reading.log + ": " + why + "; " + counted);
}

void tellOfWaiting(const std::string& directory) {
  platform::writeStandardErrorLine("busyhour: another busyhour run holds " + directory + "; waiting");
}

// OPUS keeps no time log of its own: the record of the program's
// TIMELOG.OPS, which the OPUS reader has just brought up to date, stands in
// for TIMELOG.BBS.
TimeLogRecord readTimeLog(const Settings& settings, const ActivityRecord& opus, Reporter& reporter) {
  TimeLogRecord record;
  if (!bbsKind(settings.bbsSystem).ownActivityLog) {
    endRunOn(readTimeLogFile(reporter, record));
    return record;
  }
  reporter.status("Reading TIMELOG.OPS");
  return {opus.firstDate, opus.hourMinutes};
}

}  // namespace

void runBusyHour(platform::Console& console) {
  if (int code = platform::checkDosVersion(console)) platform::halt(code);
  platform::setSharingRetry(1, 3);
  bool desqview = platform::desqviewPresent();
  installExitProcedure(console);
  platform::armCtrlBreak();
  // A second run in the same directory waits for the first to finish, and
  // says so once the wait is more than a moment.
  const platform::RunLock lock = platform::lockRunDirectory(120, 3, tellOfWaiting);
  if (lock.code != 0) {
    if (!lock.refusal.empty()) {
      platform::writeStandardErrorLine("busyhour: " + lock.directory +
                                       ": cannot be locked against a second run: " + lock.refusal);
    }
    platform::halt(platform::failureOn(lock.directory, lock.code));
  }
  console.writeLine();

  // The control file: the settings stay as it leaves them.
  const Settings settings = controlFileSettings(console);
  console.setColor(15);
  if (desqview) console.writeLine("Running under DesqView:");
  console.setBackground(1);
  writeBanner(settings, console);
  console.setColor(14);
  console.setBackground(0);
  console.write(replicate(' ', 80));
  ConsoleReporter reporter(console, settings.debug);

  // The configuration of the BBS, and with it where the charts go.
  const std::optional<ChartOutput> output = chartOutput(settings, reporter);
  if (!output) {
    console.setColor(12);
    console.writeLine(std::string("No ") + std::string(displayName(settings.bbsSystem)) + " Configuration file found.");
    console.writeLine("Found no textpath declared in BusyHour.CTL");
    console.writeLine();
    console.setColor(14);
    console.writeLine("Done.");
    platform::halt(platform::exit_code::kOk);
  }
  console.writeLine("BusyHour output redirected to \"" + chartPlaces(settings, *output).front().path + "/" +
                    output->ext[1] + "\"");
  ChartCells cells;
  rebuildAverageAxisCells(cells, settings);
  buildChartCells(cells, settings);

  // The report of the settings (debug mode).
  showConfigReport(settings, reporter);

  // The mailer reader: with mail off the mailer's activity stays without a record.
  // The present moment, read once: every reader judges its lines against
  // it, and the statistics count the days to its date.
  const platform::Moment now = platform::now();
  const platform::Date today = now.date;
  ActivityRecord mailerActivity;
  std::optional<platform::Failure> readFault;
  if (settings.mail) {
    tellOfLog(readMailerLog(settings, now, mailerActivity, console, reporter), "MAILLOG",
              displayName(settings.mailSystem), readFault);
  }

  // The OPUS reader: TIMELOG.OPS, which is then the time log.
  ActivityRecord opus;
  if (bbsKind(settings.bbsSystem).ownActivityLog) {
    tellOfLog(readOpusLog(settings, opus, reporter, now), "OPUS-LOGPATH", "OPUS", readFault);
  }

  // The time log.
  const TimeLogRecord log = readTimeLog(settings, opus, reporter);

  // The statistics.
  const UsageStats stats = usageStatistics(log, mailerActivity, today, settings);
  showUsageReport(settings, log, mailerActivity, stats, today, reporter);

  // The charts.
  endRunOn(writeChartFiles(settings, chartTexts(settings, *output, stats), cells, stats, today, reporter));
  console.writeLine();

  // The dump of the stores (debug mode).
  if (settings.debug) dumpActivityStores(settings, mailerActivity, opus, reporter);

  // What was counted before a read failed is kept, but the run is no
  // success.
  if (readFault) platform::halt(*readFault);
  console.setColor(14);
  console.writeLine("Finished.");
  platform::halt(platform::exit_code::kOk);
}
