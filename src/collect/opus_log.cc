#include "collect/opus_log.h"

#include <optional>
#include <string>
#include <vector>

#include "collect/line_reader.h"
#include "collect/log_date.h"
#include "collect/log_open.h"
#include "collect/mailer_store.h"
#include "collect/opus_line.h"
#include "collect/opus_session.h"
#include "collect/opus_store.h"
#include "collect/progress_line.h"
#include "collect/yearless_date.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "shell/status.h"
#include "shell/text.h"

namespace {

// A session runs from its start line through the end lines that follow it,
// and is counted on the first other line after them; so a call whose end
// lines are the last lines of the log waits for the next run.
class OpusPass {
 public:
  OpusPass(ActivityRecord& record, const Settings& settings, ProgressLine& progress)
      : record_(record), settings_(settings), progress_(progress) {}

  // One line that passed the resume test and is not empty.
  void take(std::string_view line, const std::string& dateText, DateKey date, TimeKey time) {
    const OpusLineKind kind = classifyOpusLine(line, settings_);
    const std::string lineTime(piece(line, 10, 8));
    // A start line right after a session's end lines closes that session
    // first, with its own times, and then opens the next one.
    if (inSession_ && endTime_ && !kind.end) count(dateText, date, time);
    if (kind.start) {
      startTime_ = lineTime;
      inSession_ = true;
      traceText_ = "?";
    }
    if (settings_.debug && inSession_ && kind.end) {
      if (traceText_ == "??") {
        traceText_ = std::string(line);
      } else if (traceText_ == "?") {
        traceText_ = "??";
      }
    }
    if (kind.end) endTime_ = lineTime;
    if (!inSession_) endTime_.reset();
  }

 private:
  void count(const std::string& dateText, DateKey date, TimeKey time) {
    const OpusSessionShare share = shareOpusSession(*startTime_, *endTime_);
    HourTable& hours = record_.hourMinutes;
    addMinutes(hours[share.startHour], share.startMinutes);
    addMinutes(hours[share.endHour], share.endMinutes);
    if (settings_.debug) trace(dateText, share);
    traceText_ = "?";
    record_.logDate = date;
    record_.logTime = time;
    startTime_.reset();
    endTime_.reset();
    inSession_ = false;
  }

  void trace(const std::string& dateText, const OpusSessionShare& share) {
    const HourTable& hours = record_.hourMinutes;
    std::string text = "Date: " + dateText + " " + std::to_string(share.startHour) + "h " +
                       std::to_string(share.startMinutes) + " min";
    if (share.endMinutes != 0) {
      text += ", " + std::to_string(share.endHour) + "h " + std::to_string(share.endMinutes) + " min";
    }
    text += " ==  hrs(" + std::to_string(share.startHour) + "h): " + std::to_string(hours[share.startHour]) + " min";
    if (share.startHour != share.endHour) {
      text += ",  hrs(" + std::to_string(share.endHour) + "h): " + std::to_string(hours[share.endHour]) + " min";
    }
    progress_.trace({traceText_, text});
  }

  ActivityRecord& record_;
  const Settings& settings_;
  ProgressLine& progress_;
  bool inSession_ = false;
  std::optional<std::string> startTime_;
  std::optional<std::string> endTime_;
  std::string traceText_ = "?";
};

void readLines(Settings& settings, ActivityRecord& record, ProgressLine& progress, platform::Console& console) {
  LineReader reader;
  std::vector<char> buffer(kLogBufferSize);
  const platform::Date today = platform::today();
  setText(settings.currentFile, logFileName(settings.opusLogPath), field::kCurrentFile);
  showStatus(console, settings, "Reading OPUS Logfile.");
  openLogWithRetry(reader, settings.opusLogPath, buffer.data(), settings, console);

  OpusPass pass(record, settings, progress);
  std::uint16_t lineCounter = 0;
  std::string line;
  for (;;) {
    ++lineCounter;
    const std::uint16_t result = reader.readLine(line);
    progress.show(lineCounter);
    // A read failure ends the pass like the end of the log: what was
    // counted so far is kept.
    if (result != LineReader::kOk) break;
    const std::string dateText = yearlessDateText(piece(line, 3, 7), today);
    if (record.firstDate.empty()) {
      progress.sync();
      applyFirstDate(record, dateText, settings, console);
    }
    const DateKey date = dateKeyOf(dateText);
    const TimeKey time = timeKeyOf(piece(line, 10, 8));
    if (date < record.logDate || (date == record.logDate && time < record.logTime)) continue;
    if (line.empty()) continue;
    pass.take(line, dateText, date, time);
  }
  reader.close();
}

}  // namespace

void readOpusLog(Settings& settings, platform::Console& console) {
  ActivityRecord record = loadOpusStore(settings, console);
  const std::string name(displayName(settings.bbsSystem));
  const bool logExists = platform::fileExists(settings.opusLogPath);
  if (logExists) {
    console.write("Including " + name + " activity ");
  } else {
    console.writeLine(name + "-Logfile not found: " + settings.opusLogPath);
  }
  ProgressLine progress(console);
  if (logExists) readLines(settings, record, progress, console);
  progress.finish();
  saveOpusStore(settings, record);
}
