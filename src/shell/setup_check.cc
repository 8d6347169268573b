#include "shell/setup_check.h"

#include <optional>
#include <string_view>
#include <vector>

#include "collect/activity_record.h"
#include "collect/activity_store.h"
#include "collect/log_key.h"
#include "collect/time_log_record.h"
#include "config/bbs_config.h"
#include "config/control_file.h"
#include "platform/directory.h"
#include "platform/drive_map.h"
#include "platform/exit_code.h"
#include "platform/file.h"
#include "platform/process.h"
#include "shell/exit_procedure.h"

namespace {

constexpr std::string_view kSeeManual = " (man busyhour)";

class Findings {
 public:
  void problem(std::string text) { list_.push_back({true, std::move(text)}); }
  void notice(std::string text) { list_.push_back({false, std::move(text)}); }
  std::vector<SetupFinding> take() { return std::move(list_); }

 private:
  std::vector<SetupFinding> list_;
};

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The control file as a run reads it, its complaints kept instead of shown.
Settings readSettings(Findings& findings) {
  Settings settings;
  if (!platform::fileExists(kControlFileName)) return settings;
  std::string bytes;
  platform::InputFile file;
  if (int code = file.open(kControlFileName)) {
    findings.problem(std::string(kControlFileName) + ": cannot be opened (" + dosErrorText() + ", exit " +
                     std::to_string(code) + "); make it readable");
    return settings;
  }
  char buffer[4096];
  std::size_t got = 0;
  do {
    if (file.read(buffer, sizeof buffer, got) != 0) {
      findings.problem(std::string(kControlFileName) + ": cannot be read (" + dosErrorText() + ")");
      return settings;
    }
    bytes.append(buffer, got);
  } while (got > 0);
  (void)file.close();
  for (const std::string& line : splitControlLines(bytes)) {
    if (applyControlLine(settings, line)) {
      findings.problem(std::string(kControlFileName) + ": not understood: " + quoted(line) +
                       "; fix it or put ; in front");
    }
  }
  return settings;
}

// A path with a DOS drive letter that means nothing here.
void checkDrive(Findings& findings, std::string_view where, std::string_view path, bool textPath) {
  char letter = platform::unmappedDriveOf(path);
  if (letter == 0) return;
  std::string drive = std::string(1, letter) + ":";
  findings.problem(std::string(where) + " " + std::string(path) + ": unmapped drive; add DRIVE " + drive + " DIR" +
                   (textPath ? " or TEXTPATH" : " to BUSYHOUR.CTL"));
}

// The directory the charts go into: the text path itself when it ends in a
// separator, else the directory it lies in ("TXT" names files "TXTHBAR.ASC").
std::string directoryOfCharts(const std::string& outputDir) {
  if (outputDir.empty()) return ".";
  if (outputDir.back() == '\\' || outputDir.back() == '/') return outputDir;
  std::size_t cut = outputDir.find_last_of("\\/");
  if (cut != std::string::npos) return outputDir.substr(0, cut + 1);
  return platform::driveLetterOf(outputDir) ? outputDir.substr(0, 2) : ".";
}

void checkTextDirectory(Findings& findings, const Settings& settings, std::string outputDir, bool fromConfig,
                        const std::array<std::string, 2>& ext) {
  endTextDirectory(outputDir);
  std::string where = fromConfig ? std::string(bbsConfigLayout(settings.bbsSystem).fileName) + ": text path"
                                 : std::string(settings.textPath.empty() ? "Text directory" : "TEXTPATH");
  if (platform::unmappedDriveOf(outputDir)) {
    checkDrive(findings, where, outputDir, fromConfig);
    return;
  }
  std::string dir = directoryOfCharts(outputDir);
  if (!platform::directoryExists(dir)) {
    findings.problem(where + " " + dir + ": no such directory; create it or set TEXTPATH");
    return;
  }
  if (!platform::directoryWritable(dir)) {
    findings.problem(where + " " + dir + ": cannot be written; allow writing there");
    return;
  }
  std::vector<std::string> charts;
  for (const char* base : {"HBAR.", "HBARMAIL."}) {
    if (std::string_view(base) == "HBARMAIL." && !settings.mailChart) continue;
    for (const std::string& e : ext) charts.push_back(outputDir + base + e);
  }
  for (const std::string& chart : charts) {
    if (platform::fileExists(chart) && !platform::fileWritable(chart)) {
      findings.problem(chart + ": read-only, a run cannot replace it; make it writable");
    }
  }
}

void checkStore(Findings& findings, std::string_view name, const platform::Moment& now) {
  std::optional<std::uint64_t> size = platform::fileSize(name);
  if (!size) return;
  if (*size < kActivityRecordSize) {
    findings.problem(std::string(name) + ": " + std::to_string(*size) + " bytes, not a whole record (" +
                     std::to_string(kActivityRecordSize) + "); remove it to start again");
    return;
  }
  if (!platform::fileWritable(name)) {
    findings.problem(std::string(name) + ": read-only, a run cannot replace it; make it writable");
  }
  ActivityBytes bytes{};
  if (platform::readRecord(name, bytes.data(), bytes.size()) != 0) {
    findings.problem(std::string(name) + ": cannot be read (" + dosErrorText() + ")");
    return;
  }
  ActivityRecord record = decodeActivityRecord(bytes);
  if (PresentMoment(now).isBefore(resumePointOf(record))) {
    findings.problem(std::string(name) + ": resume point after now; the clock is or was wrong: set it right");
  }
}

void checkColour(Findings& findings, std::string_view keyword, const std::string& colour) {
  if (colour.empty() || colour.front() == Settings::kEsc) return;
  findings.problem(std::string(kControlFileName) + ": " + std::string(keyword) +
                   " does not begin with ESC (27); type a real ESC" + std::string(kSeeManual));
}

void checkHeader(Findings& findings, std::string_view keyword, const std::string& header) {
  if (header.find(Settings::kDayPlaceholder) != std::string::npos) return;
  findings.notice(std::string(kControlFileName) + ": notice: " + std::string(keyword) +
                  " has no day count (character 6)" + std::string(kSeeManual));
}

}  // namespace

std::vector<SetupFinding> checkSetup(const platform::Moment& now) {
  Findings findings;
  const Settings settings = readSettings(findings);
  installDriveMappings(settings);
  const bool opus = settings.bbsSystem == BbsSystem::Opus;

  checkColour(findings, "HIGH", settings.high);
  checkColour(findings, "NORM", settings.norm);
  checkColour(findings, "CALLER", settings.caller);
  checkColour(findings, "MAILER", settings.mailer);
  checkHeader(findings, "HEADER", settings.header);
  if (settings.mailChart) checkHeader(findings, "MAILHEADER", settings.mailHeader);

  // Where the charts go, as the run settles it.
  const std::array<std::string, 2> ext =
      opus ? std::array<std::string, 2>{"BBS", "GBS"} : std::array<std::string, 2>{"ASC", "ANS"};
  std::optional<std::string> outputDir;
  bool fromConfig = false;
  if (opus) {
    outputDir = "";
  } else {
    const BbsConfigLayout& layout = bbsConfigLayout(settings.bbsSystem);
    std::optional<std::uint64_t> size = platform::fileSize(layout.fileName);
    if (!platform::fileExists(layout.fileName)) {
      if (settings.textPath.empty()) {
        findings.problem(std::string(layout.fileName) + ": not found, nor TEXTPATH; run in the BBS's directory (-C DIR)");
      } else {
        findings.notice(std::string(layout.fileName) + ": notice: not found; charts go to TEXTPATH, no BBS name shown");
      }
    } else if (!size || *size < layout.recordSize) {
      findings.problem(std::string(layout.fileName) + ": " + std::to_string(size.value_or(0)) +
                       " bytes, shorter than its record (" + std::to_string(layout.recordSize) + "); copy the BBS's own");
    } else {
      std::vector<std::uint8_t> record(layout.recordSize);
      if (platform::readRecord(layout.fileName, record.data(), record.size()) != 0) {
        findings.problem(std::string(layout.fileName) + ": cannot be read (" + dosErrorText() + ")");
      } else {
        outputDir = decodeBbsConfig(layout, record.data()).textPath;
        fromConfig = true;
      }
    }
  }
  if (!settings.textPath.empty()) {
    outputDir = settings.textPath.substr(0, field::kOutputDir);
    fromConfig = false;
  }
  if (outputDir) checkTextDirectory(findings, settings, *outputDir, fromConfig, ext);

  // The time log.
  if (!opus) {
    std::optional<std::uint64_t> size = platform::fileSize(kTimeLogFileName);
    if (!platform::fileExists(kTimeLogFileName)) {
      findings.problem("TIMELOG.BBS: not found; run busyhour in the BBS's directory (-C DIR)");
    } else if (!size || *size < kTimeLogRecordSize) {
      findings.problem("TIMELOG.BBS: " + std::to_string(size.value_or(0)) + " bytes, shorter than its record (" +
                       std::to_string(kTimeLogRecordSize) + "); let the BBS write it anew");
    }
  }

  // The logs and the stores.
  if (settings.mail && settings.mailSystem != MailerSystem::DBridge) {
    if (platform::unmappedDriveOf(settings.mailLog)) {
      checkDrive(findings, "MAILLOG", settings.mailLog, false);
    } else if (!platform::fileExists(settings.mailLog)) {
      findings.problem(settings.mailLog + ": " + std::string(displayName(settings.mailSystem)) +
                       " log not found; set MAILLOG to its path");
    }
    checkStore(findings, kMailerStore.fileName, now);
  }
  if (opus) {
    if (platform::unmappedDriveOf(settings.opusLogPath)) {
      checkDrive(findings, "OPUS-LOGPATH", settings.opusLogPath, false);
    } else if (!platform::fileExists(settings.opusLogPath)) {
      findings.problem(settings.opusLogPath + ": OPUS log not found; set OPUS-LOGPATH to its path");
    }
    checkStore(findings, kOpusStore.fileName, now);
  }
  return findings.take();
}

void runSetupCheck(platform::Console& console) {
  std::vector<SetupFinding> findings = checkSetup(platform::now());
  int problems = 0;
  for (const SetupFinding& f : findings) {
    if (f.problem) ++problems;
    console.writeLine(f.text);
  }
  if (problems == 0) {
    console.writeLine("No problems found.");
    platform::halt(exit_code::kOk);
  }
  std::string count = std::to_string(problems) + (problems == 1 ? " problem" : " problems");
  console.writeLine(count + " found.");
  platform::writeStandardErrorLine("busyhour: --check: " + count + " found (exit 1)");
  platform::halt(exit_code::kFatal);
}
