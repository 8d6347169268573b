/*
 * Dates the lines of a log without years, lets through those between the store's resume point and
 * the present, and closes the sessions they open. The admit methods set lineDate_ first and then
 * call inWindow, which takes the day from it and fills the head that openSession is given. The
 * dates can be saved and restored for a later run.
 */
#include "collect/yearless_log.h"

#include "base/text.h"
#include "collect/activity_store.h"
#include "collect/line_layout.h"
#include "collect/log_date.h"
#include "collect/state_bytes.h"

YearlessLogLines::YearlessLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                                   const platform::Moment& now)
    : settings_(settings),
      record_(record),
      reporter_(reporter),
      debug_(reporter.debug()),
      lineDate_(now.date),
      present_(now) {}

void YearlessLogLines::begin() {
  if (begun_) return;
  // Taken once: closeSession gets this point even if the record's own moves on, while inWindow
  // asks the record afresh.
  storedPoint_ = resumePointOf(record_);
  begun_ = true;
}

bool YearlessLogLines::admit(std::string_view line, ProgressLine& progress, Head& head) {
  begin();
  lineDate_.of(line);
  if (record_.firstDate.empty()) {
    progress.sync();
    applyFirstDate(record_, lineDate_.text(), reporter_);
  }
  // inWindow comes first so that the head is filled for an empty line too.
  return inWindow(column(line, kYearlessTimeAt, kTimeLength), head) && !line.empty();
}

bool YearlessLogLines::admitLastOfRun(std::string_view line, Head& head) {
  lineDate_.of(line);
  return inWindow(column(line, kYearlessTimeAt, kTimeLength), head);
}

bool YearlessLogLines::admitTaken(std::string_view dayMonth, std::string_view time, bool empty, Head& head) {
  begin();
  lineDate_.ofDayMonth(dayMonth);
  return inWindow(time, head) && !empty;
}

bool YearlessLogLines::inWindow(std::string_view time, Head& head) {
  head.time = time;
  const LogDay& day = lineDate_.day();
  head.key = {day.key, timeKeyOf(head.time)};
  if (beforeResumePoint(record_, day, head.key.time)) return false;
  return !present_.notOver(day, head.key.time);
}

std::optional<std::string> YearlessLogLines::saveState(std::uint64_t context) const {
  (void)context;
  if (record_.firstDate.empty()) return std::nullopt;
  StateWriter out;
  writeRunMark(out, present_, record_);
  // The dates of the lines before the place too: a later run dating one of
  // them otherwise would not pass over the same lines.
  if (!lineDate_.writeDates(out)) return std::nullopt;
  return out.bytes();
}

bool YearlessLogLines::restoreState(std::string_view bytes) {
  StateReader in(bytes);
  if (!readRunMark(in, present_, record_)) return false;
  // Read into a copy, so that bytes which fail partway leave the dates in use as they were.
  YearlessLineDate dates = lineDate_;
  if (!dates.readDates(in) || !in.complete()) return false;
  lineDate_ = std::move(dates);
  return true;
}

void YearlessLogLines::closeOpenSession(std::string_view endTime, LogKey end, LogKey counting, HourReduction reduction,
                                        const std::string* traceLine, ProgressLine* progress) {
  // The date is that of the line dated last, and the view of startTime_ has to be used before the
  // clear below.
  closeSession(record_, storedPoint_, {startTime_.view(), endTime, startKey_, end, counting}, reduction,
               lineDate_.text(), traceLine, progress);
  inSession_ = false;
  startTime_.clear();
}
