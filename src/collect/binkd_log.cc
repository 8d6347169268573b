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
// two widths, those of the last two numbers of different widths read (a
// server and its children, numbered on either side of a power of ten), and
// also lets through every line whose number has neither: reading that line
// makes the filter anew.
void BinkdLogLines::filterFor(std::size_t numberWidth) {
  if (numberWidth == width_ || numberWidth == otherWidth_) return;
  otherWidth_ = width_ == 0 ? numberWidth : width_;
  width_ = numberWidth;
  makeFilter();
}

void BinkdLogLines::makeFilter() {
  filter_ = LineFilter();
  filterComplete_ = true;
  LineFilter::Pattern otherWidths;
  for (const std::size_t width : {width_, otherWidth_}) {
    // The sixth character of the text: 'i' of "incoming session with " and
    // "outgoing session with ", '(' of "done (", ',' of "BEGIN,", with the
    // bits 0x45 set all 'm' (and so are only 'h', 'l', ')' and '-').
    const std::size_t textAt = kBinkdNumberAt + width + 3;
    // With the ']' that ends a number of this width: on a line of the other
    // width the sixth character stands elsewhere.
    LineFilter::Pattern events;
    events.masked(textAt + 5, 'm', 0x45).exact(kBinkdNumberAt + width + 1, ']');
    if (width == width_ || width_ != otherWidth_) filterComplete_ = filterComplete_ && filter_.add(events);
    // ']' after a number of this width: a line of another width holds one
    // there only in its text, and binkd's starts, ends and restarts have
    // none where it could stand.
    otherWidths.differs(kBinkdNumberAt + width + 1, ']');
  }
  filterComplete_ = filterComplete_ && filter_.add(otherWidths);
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
  filterFor(binkd.numberWidth);
  // Only a new store needs the date of a line that is neither start, end
  // nor restart.
  if (binkd.event == BinkdEvent::other && !record_.firstDate.empty()) return;
  lineDate_.of(text);
  const LogKey key{lineDate_.key(), timeKeyOf(piece(text, 10, 8))};
  // The lines of a day follow each other: the day's seconds are worked out once.
  if (key.date != secondsDate_) {
    secondsDate_ = key.date;
    dayStart_ = logSeconds(key.date, 0);
  }
  const std::int64_t inDay = daySeconds(key.time);
  const std::int64_t seconds = dayStart_ < 0 || inDay < 0 ? -1 : dayStart_ + inDay;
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

LogReading readBinkdLog(const Settings& settings, ActivityRecord& record, platform::Console& console) {
  BinkdLogLines lines(settings, record, console, platform::now());
  return passOverMailerLog("Reading binkd Logfile.", settings, record, console, lines);
}
