#include "collect/yearless_log.h"

#include "base/text.h"
#include "collect/activity_store.h"
#include "collect/log_date.h"

YearlessLogLines::YearlessLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                   const platform::Moment& now)
    : settings_(settings), record_(record), reporter_(reporter), lineDate_(now.date), present_(now) {}

bool YearlessLogLines::admit(std::string_view line, ProgressLine& progress, Head& head) {
  if (!begun_) {
    storedPoint_ = resumePointOf(record_);
    begun_ = true;
  }
  lineDate_.of(line);
  if (record_.firstDate.empty()) {
    progress.sync();
    applyFirstDate(record_, lineDate_.text(), reporter_);
  }
  return inWindow(line, head) && !line.empty();
}

bool YearlessLogLines::admitLastOfRun(std::string_view line, Head& head) {
  lineDate_.of(line);
  return inWindow(line, head);
}

bool YearlessLogLines::inWindow(std::string_view line, Head& head) {
  head.time = piece(line, 10, 8);
  const LogDay& day = lineDate_.day();
  head.key = {day.key, timeKeyOf(head.time)};
  if (beforeResumePoint(record_, day, head.key.time)) return false;
  if (present_.notOver(day, head.key.time)) {
    leftForLater_ = true;
    return false;
  }
  return true;
}

std::optional<std::string> YearlessLogLines::saveQuietState() const {
  const LogKey point = resumePointOf(record_);
  if (record_.firstDate.empty() || leftForLater_ || !earlierStarts_.before(point)) return std::nullopt;
  // The open session is the last start's, which a read from the start
  // opens as well; with none open, that start lies before the point too.
  if (inSession_ ? !anyStart_ || startKey_ != lastStart_ || isEarlier(lastStart_, point)
                 : anyStart_ && !isEarlier(lastStart_, point)) {
    return std::nullopt;
  }
  StateWriter out;
  out.number(static_cast<std::uint64_t>(present_.number()));
  // A last line after this place may have moved the resume point on, and
  // the state holds only where it stood here.
  out.number(static_cast<std::uint32_t>(record_.logDate));
  out.number(static_cast<std::uint32_t>(record_.logTime));
  out.number(inSession_ ? 1 : 0);
  out.text(startTime_.view());
  out.number(static_cast<std::uint32_t>(startKey_.date));
  out.number(static_cast<std::uint32_t>(startKey_.time));
  if (!lineDate_.writeDates(out)) return std::nullopt;
  return out.bytes();
}

bool YearlessLogLines::restoreQuietState(std::string_view bytes) {
  StateReader in(bytes);
  // With the clock put back, lines passed over would be left for later.
  if (static_cast<std::int64_t>(in.number()) > present_.number()) return false;
  if (in.number() != static_cast<std::uint32_t>(record_.logDate) ||
      in.number() != static_cast<std::uint32_t>(record_.logTime)) {
    return false;
  }
  const bool inSession = in.number() != 0;
  const std::string_view startTime = in.text();
  const LogKey startKey{static_cast<DateKey>(static_cast<std::uint32_t>(in.number())),
                        static_cast<TimeKey>(static_cast<std::uint32_t>(in.number()))};
  YearlessLineDate dates = lineDate_;
  if (!dates.readDates(in) || !in.complete()) return false;
  lineDate_ = std::move(dates);
  if (inSession) {
    startTime_.set(startTime);
    startKey_ = startKey;
    inSession_ = true;
    // The open session's start stays the last one seen.
    lastStart_ = startKey;
    anyStart_ = true;
  }
  return true;
}

void YearlessLogLines::closeOpenSession(std::string_view endTime, LogKey end, LogKey counting, HourReduction reduction,
                                        const std::string* traceLine, ProgressLine& progress) {
  closeSession(record_, storedPoint_, {startTime_.view(), endTime, startKey_, end, counting}, reduction,
               lineDate_.text(), traceLine, settings_, progress);
  inSession_ = false;
  startTime_.clear();
}
