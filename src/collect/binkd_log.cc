#include "collect/binkd_log.h"

#include <vector>

#include "base/text.h"
#include "collect/activity_store.h"
#include "collect/binkd_line.h"
#include "collect/log_date.h"
#include "collect/log_seconds.h"
#include "collect/period_minutes.h"

BinkdLogLines::BinkdLogLines(const Settings& settings, ActivityRecord& record, platform::Console& console,
                             const platform::Moment& now)
    : settings_(settings), record_(record), console_(console), lineDate_(now.date), present_(now) {
  filterFor(5);
}

// The text of a line begins after the number, so where a start, an end or a
// restart shows depends on the width of the number. The filter is made for
// the width of the last number read, and also lets through every line whose
// number has another width: reading that line makes the filter anew.
void BinkdLogLines::filterFor(std::size_t numberWidth) {
  filterWidth_ = numberWidth;
  filter_ = LineFilter();
  const std::size_t textAt = kBinkdNumberAt + numberWidth + 3;
  LineFilter::Pattern start;  // "incoming session with ", "outgoing session with "
  start.exact(textAt + 17, 'w');
  LineFilter::Pattern end;  // "done ("
  end.exact(textAt + 5, '(');
  LineFilter::Pattern restart;  // "BEGIN,"
  restart.exact(textAt + 5, ',');
  LineFilter::Pattern otherWidth;
  otherWidth.differs(kBinkdNumberAt + numberWidth + 1, ']');
  filterComplete_ =
      filter_.add(start) && filter_.add(end) && filter_.add(restart) && filter_.add(otherWidth);
}

// In debug mode every line is read, and so is every line of a new store
// until one gives it its first date.
const LineFilter* BinkdLogLines::filter() const {
  if (!filterComplete_ || settings_.debug || record_.firstDate.empty()) return nullptr;
  return &filter_;
}

void BinkdLogLines::line(std::string_view text, ProgressLine& progress) {
  if (!started_) {
    // The store is loaded by now.
    storedPoint_ = resumePointOf(record_);
    started_ = true;
  }
  BinkdLine binkd;
  if (!readBinkdLine(text, binkd)) return;
  if (binkd.numberWidth != filterWidth_) filterFor(binkd.numberWidth);
  lineDate_.of(text);
  const LogKey key{lineDate_.key(), timeKeyOf(piece(text, 10, 8))};
  const std::int64_t seconds = logSeconds(key.date, key.time);
  // binkd writes a real date and time on every line: another line is none
  // of binkd's, and dates nothing.
  if (seconds < 0) return;
  if (record_.firstDate.empty()) {
    progress.sync();
    applyFirstDate(record_, lineDate_.text(), settings_, console_);
  }
  if (binkd.event == BinkdEvent::other) return;
  if (beforeResumePoint(record_, key) || present_.isBefore(key)) return;

  const LogStamp stamp{key.date, key.time, seconds};
  BusyPeriod closed;
  if (periods_.age(stamp, closed)) count(closed, progress);
  switch (binkd.event) {
    case BinkdEvent::start:
      if (periods_.start(binkd.number, stamp, closed)) count(closed, progress);
      break;
    case BinkdEvent::end: {
      const bool paired = periods_.isOpen(binkd.number);
      if (paired && settings_.debug) {
        endLine_.assign(text);
        endDateText_ = lineDate_.text();
      }
      if (periods_.end(binkd.number, stamp, closed)) count(closed, progress);
      break;
    }
    case BinkdEvent::restart:
      if (periods_.restart(closed)) count(closed, progress);
      break;
    case BinkdEvent::other:
      break;
  }
}

void BinkdLogLines::count(const BusyPeriod& period, ProgressLine& progress) {
  const LogKey begin{period.begin.date, period.begin.time};
  const LogKey end{period.end.date, period.end.time};
  // Wholly in the second the run began at: the run that set it counted it.
  if (countedBefore(storedPoint_, begin, end)) return;
  // Lines out of time order make a period that ends before its minutes
  // begin: it has no length to count, and only moves the resume point.
  if (period.end.seconds >= period.from.seconds) {
    const PeriodMinutes minutes = spreadPeriod(record_.hourMinutes, period.from.seconds, period.end.seconds);
    if (settings_.debug) {
      std::vector<std::string> lines;
      lines.push_back(endLine_);
      lines.push_back(periodReport(endDateText_, minutes, record_.hourMinutes));
      progress.trace(lines);
    }
  }
  moveResumePoint(record_, end);
}

void readBinkdLog(const Settings& settings, ActivityRecord& record, platform::Console& console) {
  BinkdLogLines lines(settings, record, console, platform::now());
  passOverMailerLog("Reading binkd Logfile.", settings, record, console, lines);
}
