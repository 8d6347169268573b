#include "shell/setup_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_places.h"
#include "collect/activity_record.h"
#include "collect/activity_store.h"
#include "collect/log_key.h"
#include "collect/log_open.h"
#include "collect/mailer_readers.h"
#include "collect/time_log_record.h"
#include "config/bbs_config.h"
#include "config/control_file.h"
#include "config/system_kinds.h"
#include "platform/console.h"
#include "platform/directory.h"
#include "platform/drive_map.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/process.h"
#include "shell/exit_procedure.h"

namespace {

constexpr std::string_view kSeeManual = " (man busyhour)";
constexpr std::string_view kRunUser = "the user the run runs as";

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// What a failed call means to the sysop: a name that is not there and a
// permission refused are told apart, anything else in DOS's words.
std::string failureWords(int cause) {
  if (cause == platform::exit_code::kFileNotFound || cause == platform::exit_code::kPathNotFound) return "not found";
  if (cause == platform::exit_code::kAccessDenied) return "permission denied";
  return dosErrorText();
}

std::string exitNote(int code) { return " (exit " + std::to_string(code) + ")"; }

// A file the run reads and cannot: it ends there with `code`.
std::string unreadable(std::string_view name, int code, int cause) {
  std::string text = std::string(name) + ": " + failureWords(cause) + ", a run cannot read it" + exitNote(code);
  if (cause == platform::exit_code::kAccessDenied) text += "; let " + std::string(kRunUser) + " read it";
  return text;
}

// A file the run replaces and cannot, for what stands in its place: told
// right after the question that found it.
std::string unreplaceable(std::string_view name, int code) {
  if (platform::failureOn(name, code).readOnlyRefusal) {
    return std::string(name) + ": read-only, a run cannot replace it" + exitNote(code) + "; make it writable";
  }
  return std::string(name) + ": " + failureWords(code) + ", a run cannot replace it" + exitNote(code) +
         "; remove what is in its place";
}

// The control file's findings, and the cuts of any value to its field.
class ControlFindings final : public ControlFileReport {
 public:
  explicit ControlFindings(SetupReport& report) : report_(report) {}
  void unknownCommand(std::string_view complaint) override {
    if (complaint.starts_with(kUnknownCommand)) complaint.remove_prefix(kUnknownCommand.size());
    report_.problem(std::string(kControlFileName) + ": not understood: " + quoted(complaint) +
                    "; fix it or put ; in front");
  }
  void valueCut(const ValueCut& cut) override {
    std::string_view value = cut.value;
    report_.problem(std::string(kControlFileName) + ": " + cut.what + " is " + std::to_string(value.size()) +
                    " characters, longer than its field (" + std::to_string(cut.field) + "): a run keeps " +
                    quoted(value.substr(0, cut.field)) + " and drops " + quoted(value.substr(cut.field)) +
                    "; shorten it");
  }

 private:
  SetupReport& report_;
};

// A path with a DOS drive letter that means nothing here.
bool unmappedDrive(SetupReport& report, std::string_view where, std::string_view path, bool textPath) {
  char letter = platform::unmappedDriveOf(path);
  if (letter == 0) return false;
  std::string drive = std::string(1, letter) + ":";
  report.problem(std::string(where) + " " + std::string(path) + ": unmapped drive; add DRIVE " + drive + " DIR" +
                 (textPath ? " or TEXTPATH" : " to BUSYHOUR.CTL"));
  return true;
}

void checkColour(SetupReport& report, std::string_view keyword, const std::string& colour) {
  if (colour.empty() || colour.front() == Settings::kEsc) return;
  report.problem(std::string(kControlFileName) + ": " + std::string(keyword) +
                 " does not begin with ESC (27); type a real ESC" + std::string(kSeeManual));
}

void checkHeader(SetupReport& report, std::string_view keyword, const std::string& header) {
  if (header.find(Settings::kDayPlaceholder) != std::string::npos) return;
  report.notice(std::string(kControlFileName) + ": notice: " + std::string(keyword) +
                " has no day count (character 6)" + std::string(kSeeManual));
}

// The BBS's configuration as the run reads it; nothing when there is none
// or it cannot be read (then said).
std::optional<BbsConfigFields> checkBbsConfig(SetupReport& report, const Settings& settings) {
  const BbsConfigLayout& layout = bbsConfigLayout(settings.bbsSystem);
  if (!layout.fileName) return std::nullopt;
  const std::string name = layout.fileName;
  if (!platform::fileExists(name)) {
    if (settings.textPath.empty()) {
      report.problem(name + ": not found, nor TEXTPATH; run in the BBS's directory (-C DIR)");
    } else {
      report.notice(name + ": notice: not found; charts go to TEXTPATH, no BBS name shown");
    }
    return std::nullopt;
  }
  BbsConfigFields fields;
  int code = loadBbsConfig(layout, fields);
  if (code == platform::exit_code::kReadPastEnd) {
    report.problem(name + ": " + std::to_string(platform::fileSize(name).value_or(0)) +
                   " bytes, shorter than its record (" + std::to_string(layout.recordSize) + "); copy the BBS's own");
    return std::nullopt;
  }
  if (code != 0) {
    report.problem(unreadable(name, code, code));
    return std::nullopt;
  }
  return fields;
}

// A log the run reads: one it cannot open ends the run; one that is not
// there leaves its statistics without it.
void checkLog(SetupReport& report, std::string_view keyword, const std::string& path, std::string_view what) {
  if (unmappedDrive(report, keyword, path, false)) return;
  if (!platform::fileExists(path)) {
    report.problem(path + ": " + std::string(what) + " log not found; set " + std::string(keyword) + " to its path");
    return;
  }
  if (int code = logOpenFailure(path)) report.problem(unreadable(path, code, code));
}

// A store as the run loads it for update and replaces it after its pass.
class StoreCheck {
 public:
  StoreCheck(SetupReport& report, const platform::Moment& now) : report_(report), now_(now) {}

  void check(const ActivityStore& store) {
    const std::string name(store.fileName);
    const StoreLoad load = probeActivityStore(store);
    if (load.code == platform::exit_code::kFileNotOpen) {
      std::string text = name + ": " + failureWords(load.cause) + ", a run cannot update it" + exitNote(load.code);
      if (load.cause == platform::exit_code::kAccessDenied) text += "; let " + std::string(kRunUser) + " write it";
      report_.problem(text);
    } else if (load.code != 0) {
      report_.problem(unreplaceable(name, load.code));
    } else if (load.cutShort) {
      report_.problem(name + ": " + std::to_string(platform::fileSize(name).value_or(0)) +
                      " bytes, not a whole record (" + std::to_string(kActivityRecordSize) +
                      "); remove it to start again");
    } else if (load.found && PresentMoment(now_).isBefore(resumePointOf(load.record))) {
      report_.problem(name + ": resume point after now; the clock is or was wrong: set it right");
    }
    // The store is replaced beside itself, in the BBS's directory.
    if (directoryTold_) return;
    if (int code = platform::checkCreatableBeside(name)) {
      directoryTold_ = true;
      report_.problem("BBS directory: " + failureWords(code) + ", a run cannot write " + name + " there" +
                      exitNote(code) + "; let " + std::string(kRunUser) + " create files in it");
    }
  }

 private:
  SetupReport& report_;
  const platform::Moment& now_;
  bool directoryTold_ = false;
};

bool endsInSeparator(std::string_view dir) { return !dir.empty() && (dir.back() == '\\' || dir.back() == '/'); }

// The chart files, where the run puts them.
void checkCharts(SetupReport& report, const Settings& settings, const ChartOutput& output, bool fromConfig) {
  const std::string where = fromConfig ? std::string(bbsConfigLayout(settings.bbsSystem).fileName) + ": text path"
                                       : std::string(settings.textPath.empty() ? "Text directory" : "TEXTPATH");
  if (unmappedDrive(report, where, output.dir, fromConfig)) return;
  // OPUS without TEXTPATH writes its charts into the BBS's own directory.
  const std::string shown = where + " " + (output.dir.empty() ? std::string(".") : output.dir);
  const std::vector<ChartPlace> places = chartPlaces(settings, output);
  // A text path that names no directory is a prefix of the charts' names.
  const bool driveOnly = output.dir.size() == 2 && platform::driveLetterOf(output.dir) != 0;
  if (!output.dir.empty() && !endsInSeparator(output.dir) && !driveOnly) {
    report.problem(shown + ": charts would be written as " + places.front().path +
                   "; add a separator or create the directory");
  }
  // Each directory once, then each file in a directory that takes files.
  std::vector<std::string> asked, refused;
  for (const ChartPlace& place : places) {
    if (std::find(asked.begin(), asked.end(), place.dir) == asked.end()) {
      asked.push_back(place.dir);
      const bool page = place.variant == ChartVariant::WebPage;
      const std::string named = page ? "HTMLPATH " + place.dir : shown;
      if (int code = platform::checkCreatableBeside(place.path)) {
        refused.push_back(place.dir);
        if (code == platform::exit_code::kPathNotFound) {
          report.problem(named + ": no such directory" + exitNote(code) +
                         (page ? "; create it or change HTMLPATH" : "; create it or set TEXTPATH"));
        } else {
          report.problem(named + ": " + failureWords(code) + ", a run cannot write the charts there" + exitNote(code) +
                         "; let " + std::string(kRunUser) + " create files in it");
        }
      }
    }
    if (std::find(refused.begin(), refused.end(), place.dir) != refused.end()) continue;
    if (int code = platform::checkReplacement(place.path)) report.problem(unreplaceable(place.path, code));
  }
}

}  // namespace

void checkSetup(const platform::Moment& now, SetupReport& report) {
  // The control file: a run that cannot read it ends there.
  Settings settings;
  ControlFindings controlFindings(report);
  const ControlFileRead read = readControlLines(settings, controlFindings);
  if (read.code != 0) {
    report.problem(unreadable(kControlFileName, read.code, read.cause));
    return;
  }
  installDriveMappings(settings);
  checkColour(report, "HIGH", settings.colours.highlight);
  checkColour(report, "NORM", settings.colours.normal);
  checkColour(report, "CALLER", settings.colours.callerBars);
  checkColour(report, "MAILER", settings.colours.mailerBars);
  checkHeader(report, "HEADER", settings.header);
  if (settings.mailChart) checkHeader(report, "MAILHEADER", settings.mailHeader);

  // The configuration, and with it where the charts go.
  const std::optional<BbsConfigFields> config = checkBbsConfig(report, settings);
  const std::optional<ChartOutput> output = chartOutputOf(settings, config, &controlFindings);

  // The mailer's log and its store.
  StoreCheck stores(report, now);
  if (settings.mail && mailerLogReader(settings.mailSystem)) {
    const std::string mailer(displayName(settings.mailSystem));
    if (settings.logs.mail.empty()) {
      report.problem(std::string(kControlFileName) + ": MAIL without MAILLOG, a run reads no " + mailer +
                     " log; add MAILLOG and the log's path");
    } else {
      checkLog(report, "MAILLOG", settings.logs.mail, mailer);
    }
    stores.check(kMailerStore);
  }

  // The OPUS log and its store, then the time log.
  if (bbsKind(settings.bbsSystem).ownActivityLog) {
    checkLog(report, "OPUS-LOGPATH", settings.logs.opus, "OPUS");
    stores.check(kOpusStore);
  } else if (!platform::fileExists(kTimeLogFileName)) {
    report.problem(std::string(kTimeLogFileName) + ": not found; run busyhour in the BBS's directory (-C DIR)");
  } else {
    TimeLogRecord timeLog;
    int code = loadTimeLogFile(timeLog);
    if (code == platform::exit_code::kReadPastEnd) {
      report.problem(
          std::string(kTimeLogFileName) + ": " + std::to_string(platform::fileSize(kTimeLogFileName).value_or(0)) +
          " bytes, shorter than its record (" + std::to_string(kTimeLogRecordSize) + "); let the BBS write it anew");
    } else if (code != 0) {
      report.problem(unreadable(kTimeLogFileName, code, code));
    }
  }

  // The charts.
  if (output) checkCharts(report, settings, *output, config.has_value() && settings.textPath.empty());
}

namespace {

// Plain lines on standard output, problems also on standard error when
// nothing reaches standard output.
class LineReport final : public SetupReport {
 public:
  explicit LineReport(bool quiet) : quiet_(quiet) {}
  void problem(std::string_view text) override {
    ++problems_;
    platform::writeStandardOutputLine(text);
    if (quiet_) platform::writeStandardErrorLine("busyhour: --check: " + std::string(text));
  }
  void notice(std::string_view text) override { platform::writeStandardOutputLine(text); }
  int problems() const { return problems_; }

 private:
  bool quiet_;
  int problems_ = 0;
};

}  // namespace

void runSetupCheck(bool quiet) {
  LineReport report(quiet);
  checkSetup(platform::now(), report);
  if (report.problems() == 0) {
    platform::writeStandardOutputLine("No problems found.");
    platform::halt(platform::exit_code::kOk);
  }
  std::string count = std::to_string(report.problems()) + (report.problems() == 1 ? " problem" : " problems");
  platform::writeStandardOutputLine(count + " found.");
  platform::writeStandardErrorLine("busyhour: --check: " + count + " found (exit 1)");
  platform::halt(platform::exit_code::kFatal);
}
