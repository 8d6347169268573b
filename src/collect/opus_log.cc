#include "collect/opus_log.h"

#include <optional>

#include "base/text.h"
#include "collect/activity_store.h"
#include "collect/line_layout.h"
#include "collect/log_cache.h"
#include "collect/log_date.h"
#include "collect/opus_line.h"
#include "collect/progress_line.h"
#include "platform/file.h"

namespace {
constexpr std::string_view kNoEndLine = "?";
constexpr std::string_view kOneEndLine = "??";
}  // namespace

OpusLogLines::OpusLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                           const platform::Moment& now)
    : YearlessLogLines(settings, record, reporter, now), traceText_(kNoEndLine) {
  LineFilter::Pattern start;
  start.exact(kYearlessMarkerAt, settings.logs.opusStart).text(kYearlessTextAt, settings.logs.opusStartText);
  LineFilter::Pattern end;
  end.text(kYearlessTextAt, settings.logs.opusEndText);
  filtersComplete_ = starts_.add(start) && startsAndEnds_.add(start) && startsAndEnds_.add(end);
  // Only an end text as long as the end word makes end lines of lines that
  // go on past it; the run is kept to those.
  runUsable_ = settings.logs.opusEndText.size() == kYearlessEndWordLength;
  endLines_ = LineRun(kYearlessTextAt, settings.logs.opusEndText, settings.logs.opusStart);
}

// Outside a session only a start line changes anything (an end line there
// is dropped); in a session that has not ended, a start or an end line. Once
// it has ended, the next line of any kind counts it, so every line is read;
// likewise in debug mode, and while a new store waits for its first date.
const LineFilter* OpusLogLines::filter() const {
  if (!filtersComplete_ || debug_ || record_.firstDate.empty()) return nullptr;
  if (!inSession_) return &starts_;
  if (!endTime_.isSet()) return &startsAndEnds_;
  return nullptr;
}

// In a session, an end line only moves the session's end on to its own time,
// so a run of lines that are certainly end lines, and no start lines, leaves
// the end where its last line puts it.
const LineRun* OpusLogLines::run() const {
  if (!runUsable_ || debug_ || record_.firstDate.empty() || !inSession_) return nullptr;
  return &endLines_;
}

bool OpusLogLines::lastOfRun(std::string_view text) {
  // Older than the resume point, or after the present moment, it moves
  // nothing, and an earlier line of the run may: then the run is read line
  // by line.
  Head head;
  if (!admitLastOfRun(text, head)) return false;
  endTime_.set(head.time);
  endKey_ = head.key;
  return true;
}

void OpusLogLines::line(std::string_view text, ProgressLine& progress) {
  Head head;
  if (!admit(text, progress, head)) {
    if (classifyOpusLine(text, settings_).start) noteStart(head);
    return;
  }

  const OpusLineKind kind = classifyOpusLine(text, settings_);
  if (kind.start) noteStart(head);
  // The first other line after the end lines closes the session, also when
  // it is the start line of the next one: that session is counted with its
  // own start and end first, and the next one opens after it.
  if (inSession_ && endTime_.isSet() && !kind.end) {
    closeOpenSession(endTime_.view(), endKey_, head.key, HourReduction::ToZero, &traceText_, &progress);
    endTime_.clear();
    traceText_ = kNoEndLine;
  }
  if (kind.start) {
    openSession(head);
    traceText_ = kNoEndLine;
  }
  if (debug_ && inSession_ && kind.end) {
    if (traceText_ == kOneEndLine) {
      traceText_.assign(text);
    } else if (traceText_ == kNoEndLine) {
      traceText_ = kOneEndLine;
    }
  }
  if (kind.end) {
    endTime_.set(head.time);
    endKey_ = head.key;
  }
  if (!inSession_) endTime_.clear();
}

LogReading readOpusLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                       const platform::Moment& now) {
  LogReading reading;
  if (platform::Failure failure = loadActivityStore(kOpusStore, record, reporter)) {
    return reading.endWith(std::move(failure));
  }
  const std::string name(displayName(settings.bbsSystem));
  reading = missingLog(settings.logs.opus);
  const bool logExists = reading.end != LogReading::End::Missing;
  if (logExists) {
    reporter.notice("Including " + name + " activity ");
  } else {
    reporter.noticeLine(name + "-Logfile not found: " + settings.logs.opus);
  }
  // The counter goes where the announcement left the cursor.
  ProgressLine progress(reporter);
  std::optional<LogCache> cache;
  std::optional<OpusLogLines> lines;
  if (logExists) {
    cache.emplace(settings.logs.opus, kOpusStore, record, reporter.debug());
    lines.emplace(settings, record, reporter, now);
    reading = passOverLog(settings.logs.opus, "Reading OPUS Logfile.", reporter, progress, *lines, &*cache);
    if (reading.end == LogReading::End::Failed) return reading;
  }
  progress.finish();
  if (platform::Failure failure = saveActivityStore(kOpusStore, record)) return reading.endWith(std::move(failure));
  if (cache && reading.end == LogReading::End::Whole) saveLogCache(*cache, *lines, record);
  return reading;
}
