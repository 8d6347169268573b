#include "collect/binkd_log.h"

#include <vector>

#include "base/text.h"
#include "collect/activity_store.h"
#include "collect/binkd_line.h"
#include "collect/log_date.h"
#include "collect/log_seconds.h"
#include "collect/period_minutes.h"
#include "collect/state_bytes.h"
#include "platform/file.h"

namespace {

std::int64_t secondsOf(const platform::Moment& now) {
  const DateKey date = (now.date.year % 100) * 10000 + now.date.month * 100 + now.date.day;
  return logSeconds(date, now.hour * 10000 + now.minute * 100 + now.second);
}

}  // namespace

BinkdLogLines::BinkdLogLines(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                             const platform::Moment& now)
    : settings_(settings),
      record_(record),
      reporter_(reporter),
      lineDate_(now.date),
      present_(now),
      presentSeconds_(secondsOf(now)) {
  filterFor(5);
}

// The text of a line begins after the number, so where a start or an end
// shows depends on the width of the number. The filters are made for two
// widths, those of the last two numbers of different widths read (a server
// and its children, numbered on either side of a power of ten), and also
// let through every line whose number has neither: reading that line makes
// the filters anew.
void BinkdLogLines::filterFor(std::size_t numberWidth) {
  if (numberWidth == width_ || numberWidth == otherWidth_) return;
  otherWidth_ = width_ == 0 ? numberWidth : width_;
  width_ = numberWidth;
  makeFilter();
}

void BinkdLogLines::makeFilter() {
  idle_ = LineFilter();
  busy_ = LineFilter();
  filterComplete_ = true;
  LineFilter::Pattern otherWidths;
  for (const std::size_t width : {width_, otherWidth_}) {
    const std::size_t textAt = kBinkdNumberAt + width + 3;
    // Two characters of the text each, and no ']' to tell the width: a line
    // of the other width that holds them by chance is only read for nothing,
    // and one of any width is caught by its own patterns or the last one.
    //
    // The starts ("incoming session with ", "outgoing session with ",
    // "session with "): the seventh character 'n', the eleventh 'e' or 't',
    // with the bits 0x11 set all 'u' (and so are only 'd').
    LineFilter::Pattern starts;
    starts.exact(textAt + 6, 'n').masked(textAt + 10, 'u', 0x11);
    // "done (" and "got signal #": the first character 'd' or 'g', with the
    // bits 0x03 set all 'g' (and so are only 'e' and 'f'), the second 'o'.
    LineFilter::Pattern ownEnds;
    ownEnds.masked(textAt, 'g', 0x03).exact(textAt + 1, 'o');
    // The manager's "process N exited by signal " and "rc(N)=": 'p' or 'r',
    // with the bit 0x02 set both 'r'; the third 'o' or '(', with the bits
    // 0x47 set both 'o' ('(' to '/' and 'h' to 'o').
    LineFilter::Pattern childEnds;
    childEnds.masked(textAt, 'r', 0x02).masked(textAt + 2, 'o', 0x47);
    if (width == width_ || width_ != otherWidth_) {
      filterComplete_ =
          filterComplete_ && idle_.add(starts) && busy_.add(starts) && busy_.add(ownEnds) && busy_.add(childEnds);
    }
    // ']' after a number of this width: a line of another width holds one
    // there only in its text, and binkd's starts and ends have none where
    // it could stand.
    otherWidths.differs(kBinkdNumberAt + width + 1, ']');
  }
  filterComplete_ = filterComplete_ && idle_.add(otherWidths) && busy_.add(otherWidths);
}

// In debug mode every line is read, and so is every line of a new store
// until one gives it its first date.
const LineFilter* BinkdLogLines::filter() const {
  if (!filterComplete_ || settings_.debug || record_.firstDate.empty()) return nullptr;
  return periods_.anyOpen() ? &busy_ : &idle_;
}

void BinkdLogLines::line(std::string_view text, ProgressLine& progress) {
  BinkdLine binkd;
  if (!readBinkdLine(text, binkd)) return;
  filterFor(binkd.numberWidth);
  // An end of no open session changes nothing.
  if (binkd.event == BinkdEvent::End && !periods_.isOpen(binkd.session)) binkd.event = BinkdEvent::Other;
  // Only a new store needs the date of a line that is neither start nor end.
  if (binkd.event == BinkdEvent::Other && !record_.firstDate.empty()) return;
  lineDate_.of(text);
  const LogKey key{lineDate_.key(), timeKeyOf(column(text, kBinkdTimeAt, kTimeLength))};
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
    applyFirstDate(record_, lineDate_.text(), reporter_);
  }
  if (binkd.event == BinkdEvent::Other) return;
  if (binkd.event == BinkdEvent::Start) places_.noteStart(key, resumePointOf(record_));
  if (beforeResumePoint(record_, key) || present_.notOver(key)) return;

  const LogStamp stamp{key.date, key.time, seconds};
  periods_.age(seconds);
  if (binkd.event == BinkdEvent::Start) {
    periods_.start(binkd.session, stamp);
  } else if (settings_.debug) {
    periods_.end(binkd.session, stamp, text, lineDate_.text());
  } else {
    periods_.end(binkd.session, stamp, {}, {});
  }
  countFinal(progress);
}

void BinkdLogLines::endOfLog(ProgressLine& progress) {
  if (presentSeconds_ < 0) return;
  periods_.age(presentSeconds_);
  countFinal(progress);
}

void BinkdLogLines::countFinal(ProgressLine& progress) {
  if (!periods_.anyFinal()) return;
  BusyPeriod period;
  while (periods_.takeFinal(period)) count(period, progress);
}

void BinkdLogLines::count(const BusyPeriod& period, ProgressLine& progress) {
  std::int64_t first = period.from / 60;
  const std::int64_t last = period.end.seconds / 60;
  // Counted with the period that ended in it.
  // The resume point is mostly the end of the period counted before.
  if (resumedAt_ != LogKey{record_.logDate, record_.logTime}) {
    resumedAt_ = {record_.logDate, record_.logTime};
    resumedSeconds_ = logSeconds(record_.logDate, record_.logTime);
  }
  const std::int64_t resumed = resumedSeconds_;
  if (resumed >= 0 && first == resumed / 60) ++first;
  const PeriodMinutes minutes = spreadClockMinutes(record_.hourMinutes, first, last);
  if (settings_.debug) {
    std::vector<std::string> lines;
    lines.push_back(period.endText);
    lines.push_back(periodReport(period.endDateText, minutes, record_.hourMinutes));
    progress.trace(lines);
  }
  moveResumePoint(record_, {period.end.date, period.end.time});
}

LogReading readBinkdLog(const Settings& settings, ActivityRecord& record, Reporter& reporter,
                        const platform::Moment& now) {
  BinkdLogLines lines(settings, record, reporter, now);
  return passOverMailerLog("Reading binkd Logfile.", settings, record, reporter, lines);
}

std::optional<std::string> BinkdLogLines::saveState(std::uint64_t context) const {
  (void)context;
  if (record_.firstDate.empty()) return std::nullopt;
  StateWriter out;
  writeRunMark(out, present_, record_);
  if (!lineDate_.writeDates(out)) return std::nullopt;
  out.number(width_);
  out.number(otherWidth_);
  return out.bytes();
}

bool BinkdLogLines::restoreState(std::string_view bytes) {
  StateReader in(bytes);
  YearlessLineDate dates = lineDate_;
  const bool datesTaken = readRunMark(in, present_, record_) && dates.readDates(in);
  const std::uint64_t width = in.number();
  const std::uint64_t otherWidth = in.number();
  if (!datesTaken || !in.complete() || width == 0 || width > 20 || otherWidth == 0 || otherWidth > 20) return false;
  lineDate_ = std::move(dates);
  width_ = width;
  otherWidth_ = otherWidth;
  makeFilter();
  return true;
}
