#include "collect/frontdoor_log.h"

#include "base/reporter.h"
#include "base/text.h"
#include "collect/activity_store.h"
#include "collect/line_reader.h"
#include "collect/state_bytes.h"

namespace {

bool isDateLine(std::string_view text) { return text.substr(0, 10) == "----------"; }

// A pending session is counted on the first such line after its end.
bool countsSession(char marker) {
  return marker == ' ' || marker == '$' || marker == '+' || marker == '-' || marker == '~';
}

}  // namespace

FrontDoorLogLines::FrontDoorLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                     const platform::Moment& now)
    : settings_(settings), record_(record), reporter_(reporter), present_(now) {
  dateText_.reserve(LineReader::kMaxLine);
  LineFilter::Pattern start;
  start.exact(0, '~');
  LineFilter::Pattern dateLine;
  dateLine.exact(0, '-').exact(9, '-');
  LineFilter::Pattern endAndCount;
  endAndCount.exact(0, '$');
  LineFilter::Pattern end;
  end.exact(0, '*');
  filtersComplete_ = outside_.add(start) && outside_.add(dateLine) && inside_.add(start) && inside_.add(dateLine) &&
                     inside_.add(endAndCount) && inside_.add(end);
}

// Date lines always matter: they date the lines after them. Outside a
// session only a start matters besides (an end there is dropped); in one
// without a pending end, a start or an end. With an end pending, any
// counting line counts it, so every line is read; likewise in debug mode.
const LineFilter* FrontDoorLogLines::filter() const {
  if (!filtersComplete_ || settings_.debug) return nullptr;
  if (!inSession_) return &outside_;
  if (!endTime_.isSet()) return &inside_;
  return nullptr;
}

// A date line of the next day counts a session on that day at time 0; one
// of the same day, written by a restart, would put the resume point behind
// the session's end: the end line keeps it there.
void FrontDoorLogLines::count(LogKey counting, ProgressLine& progress) {
  closeSession(record_, storedPoint_, {startTime_.view(), endTime_.view(), startKey_, endKey_, counting},
               HourReduction::ToZero, dateText_, nullptr, settings_, progress);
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
    dateText_.assign(piece(text, 17, static_cast<int>(LineReader::kMaxLine)));
    date_ = LogDay::of(dateKeyOf(dateText_));
    if (record_.firstDate.empty()) {
      progress.sync();
      applyFirstDate(record_, dateText_, reporter_);
    }
    lineTime = "00.00.00";
  } else {
    lineTime = piece(text, 3, 8);
  }
  const LogKey key{date_.key, timeKeyOf(lineTime)};
  if (!text.empty() && text[0] == '~') latestStart_.note(key);
  if (beforeResumePoint(record_, date_, key.time)) return;
  if (present_.notOver(date_, key.time)) {
    leftForLater_ = true;
    return;
  }
  if (text.empty()) return;

  std::string_view t = piece(text, 3, 8);
  const char marker = text[0];
  if (marker == '~') {
    // A session whose end is still pending is counted with its own times
    // before the new one opens; otherwise its end would be paired with the
    // new start.
    if (inSession_ && endTime_.isSet()) count(key, progress);
    startTime_.set(t);
    startKey_ = key;
    inSession_ = true;
    if (settings_.debug) {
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

std::optional<std::string> FrontDoorLogLines::saveState() const {
  if (inSession_ || record_.firstDate.empty() || leftForLater_ || !latestStart_.before(resumePointOf(record_))) {
    return std::nullopt;
  }
  StateWriter out;
  out.number(static_cast<std::uint64_t>(present_.number()));
  // A last line after this place may have moved the resume point on, and
  // the state holds only where it stood here.
  out.number(static_cast<std::uint32_t>(record_.logDate));
  out.number(static_cast<std::uint32_t>(record_.logTime));
  out.number(static_cast<std::uint32_t>(date_.key));
  out.text(dateText_);
  return out.bytes();
}

bool FrontDoorLogLines::restoreState(std::string_view bytes) {
  StateReader in(bytes);
  // With the clock put back, lines passed over would be left for later.
  if (static_cast<std::int64_t>(in.number()) > present_.number()) return false;
  if (in.number() != static_cast<std::uint32_t>(record_.logDate) ||
      in.number() != static_cast<std::uint32_t>(record_.logTime)) {
    return false;
  }
  const auto key = static_cast<DateKey>(static_cast<std::uint32_t>(in.number()));
  const std::string_view text = in.text();
  if (!in.complete() || text.size() > LineReader::kMaxLine) return false;
  date_ = LogDay::of(key);
  dateText_.assign(text);
  return true;
}

LogReading readFrontDoorLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                            const platform::Moment& now) {
  FrontDoorLogLines lines(settings, record, reporter, now);
  return passOverMailerLog("Reading FrontDoor Logfile.", settings, record, reporter, lines);
}
