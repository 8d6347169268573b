#include "collect/frontdoor_log.h"

#include "base/reporter.h"
#include "base/text.h"
#include "collect/activity_store.h"
#include "collect/line_layout.h"
#include "collect/line_reader.h"
#include "collect/state_bytes.h"

namespace {

bool isDateLine(std::string_view text) {
  return text.substr(0, kFrontDoorRuleLength) == std::string_view("----------", kFrontDoorRuleLength);
}

// A pending session is counted on the first such line after its end.
bool countsSession(char marker) {
  return marker == ' ' || marker == '$' || marker == '+' || marker == '-' || marker == '~';
}

}  // namespace

FrontDoorLogLines::FrontDoorLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                     const platform::Moment& now)
    : settings_(settings), record_(record), reporter_(reporter), debug_(reporter.debug()), present_(now) {
  dateText_.reserve(LineReader::kMaxLine);
  LineFilter::Pattern start;
  start.exact(kFrontDoorMarkerAt, '~');
  LineFilter::Pattern dateLine;
  dateLine.exact(0, '-').exact(kFrontDoorRuleLength - 1, '-');
  LineFilter::Pattern endAndCount;
  endAndCount.exact(kFrontDoorMarkerAt, '$');
  LineFilter::Pattern end;
  end.exact(kFrontDoorMarkerAt, '*');
  filtersComplete_ = outside_.add(start) && outside_.add(dateLine) && inside_.add(start) && inside_.add(dateLine) &&
                     inside_.add(endAndCount) && inside_.add(end);
}

// Date lines always matter: they date the lines after them. Outside a
// session only a start matters besides (an end there is dropped); in one
// without a pending end, a start or an end. With an end pending, any
// counting line counts it, so every line is read; likewise in debug mode.
const LineFilter* FrontDoorLogLines::filter() const {
  if (!filtersComplete_ || debug_) return nullptr;
  if (!inSession_) return &outside_;
  if (!endTime_.isSet()) return &inside_;
  return nullptr;
}

// A date line of the next day counts a session on that day at time 0; one
// of the same day, written by a restart, would put the resume point behind
// the session's end: the end line keeps it there.
void FrontDoorLogLines::count(LogKey counting, ProgressLine& progress) {
  closeSession(record_, storedPoint_, {startTime_.view(), endTime_.view(), startKey_, endKey_, counting},
               HourReduction::ToZero, dateText_, nullptr, &progress);
  inSession_ = false;
  startTime_.clear();
  endTime_.clear();
}

void FrontDoorLogLines::line(std::string_view text, ProgressLine& progress) {
  // The store is loaded by the first line.
  if (!begun_) {
    storedPoint_ = resumePointOf(record_);
    begun_ = true;
  }
  std::string_view lineTime;
  if (isDateLine(text)) {
    dateText_.assign(column(text, kFrontDoorDateAt, LineReader::kMaxLine));
    date_ = LogDay::of(dateKeyOf(dateText_));
    places_.setContext(static_cast<std::uint32_t>(date_.key));
    if (record_.firstDate.empty()) {
      progress.sync();
      applyFirstDate(record_, dateText_, reporter_);
    }
    lineTime = "00.00.00";
  } else {
    lineTime = column(text, kFrontDoorTimeAt, kTimeLength);
  }
  const LogKey key{date_.key, timeKeyOf(lineTime)};
  if (!text.empty() && text[kFrontDoorMarkerAt] == '~') places_.noteStart(key, resumePointOf(record_));
  if (beforeResumePoint(record_, date_, key.time) || present_.notOver(date_, key.time) || text.empty()) return;

  std::string_view t = column(text, kFrontDoorTimeAt, kTimeLength);
  const char marker = text[kFrontDoorMarkerAt];
  if (marker == '~') {
    // A session whose end is still pending is counted with its own times
    // before the new one opens; otherwise its end would be paired with the
    // new start.
    if (inSession_ && endTime_.isSet()) count(key, progress);
    startTime_.set(t);
    startKey_ = key;
    inSession_ = true;
    if (debug_) {
      progress.sync();
      reporter_.noticeLine();
      reporter_.debugLine(text);
    }
  }
  if (marker == '$' || marker == '*') {
    endTime_.set(t);
    endKey_ = key;
  }
  if (!inSession_) endTime_.clear();
  if (!inSession_ || !endTime_.isSet() || !countsSession(marker)) return;
  count(key, progress);
}

std::optional<std::string> FrontDoorLogLines::saveState(std::uint64_t context) const {
  if (record_.firstDate.empty()) return std::nullopt;
  StateWriter out;
  writeRunMark(out, present_, record_);
  out.number(context);
  return out.bytes();
}

bool FrontDoorLogLines::restoreState(std::string_view bytes) {
  StateReader in(bytes);
  if (!readRunMark(in, present_, record_)) return false;
  const auto key = static_cast<DateKey>(static_cast<std::uint32_t>(in.number()));
  if (!in.complete()) return false;
  date_ = LogDay::of(key);
  places_.setContext(static_cast<std::uint32_t>(key));
  // The date line's own text is read only by debug mode and by a new
  // store, neither of which a cached pass serves.
  dateText_.clear();
  return true;
}

LogReading readFrontDoorLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                            const platform::Moment& now) {
  FrontDoorLogLines lines(settings, record, reporter, now);
  return passOverMailerLog("Reading FrontDoor Logfile.", settings, record, reporter, lines);
}
