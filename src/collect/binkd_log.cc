#include "collect/binkd_log.h"

#include <bit>
#include <cstring>
#include <new>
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
      debug_(reporter.debug()),
      lineDate_(now.date),
      present_(now),
      presentSeconds_(secondsOf(now)),
      periods_(debug_) {
  makeFilter();
}

// The text of a line begins after the number and its "] ", so where a start
// or an end shows depends on the width of the number: the filters look for
// "] " followed by a few characters of the texts at their places after it,
// wherever that stands. A line that holds them by chance is only read for
// nothing.
void BinkdLogLines::makeFilter() {
  idle_ = LineFilter();
  busy_ = LineFilter();
  // With no session open only a start can change anything: "incoming
  // session with " and "outgoing session with " ('s' at 9), binkd 0.9's
  // "session with " ('i' at 9). With one open, its ends too: "done (",
  // "got signal #", and the manager's "process N exited by signal " and
  // "rc(N)=" ('n', 't', 'o' or '(' at 2). Three places for all of them
  // keep the scan quick.
  const LineFilter::AnchoredProbe inOut = {0, "io"};
  const LineFilter::AnchoredProbe sessionAt9 = {9, "s"};
  const LineFilter::AnchoredProbe oldSession = {0, "s"};
  const LineFilter::AnchoredProbe withAt9 = {9, "i"};
  filterComplete_ = idle_.anchored("] ", {{inOut, sessionAt9}, {oldSession, withAt9}}) &&
                    busy_.anchored("] ", {{inOut, sessionAt9}, {oldSession, withAt9}, {{0, "dgpr"}, {2, "nto("}}});
  idle_.takeWith(this);
  busy_.takeWith(this);
}

// In debug mode every line is read, and so is every line of a new store
// until one gives it its first date.
const LineFilter* BinkdLogLines::filter() const {
  if (!filterComplete_ || debug_ || record_.firstDate.empty()) return nullptr;
  return periods_.anyOpen() ? &busy_ : &idle_;
}

LineTaker::Taken BinkdLogLines::take(std::string_view text, const Offer& where) {
  if (filter() == nullptr) return {};
  if (where.preRead != nullptr) {
    apply(*std::launder(reinterpret_cast<const Reading*>(where.preRead->bytes)), text, nullptr);
  } else {
    step(text, nullptr);
  }
  return {true, periods_.anyOpen() ? &busy_ : &idle_};
}

// The filter for sessions open lets through every line the idle one does.
// Debug mode reads every line.
const LineFilter* BinkdLogLines::widestFilter() const { return filterComplete_ && !debug_ ? &busy_ : nullptr; }

void BinkdLogLines::line(std::string_view text, ProgressLine& progress) { step(text, &progress); }

void BinkdLogLines::step(std::string_view text, ProgressLine* progress) {
  Reading reading;
  read(text, reading);
  apply(reading, text, progress);
}

void BinkdLogLines::preRead(std::string_view line, PreRead& out) const { read(line, *new (out.bytes) Reading); }

void BinkdLogLines::read(std::string_view text, Reading& out) {
  BinkdLine binkd;
  out.binkd = readBinkdLine(text, binkd);
  if (!out.binkd) return;
  out.event = binkd.event;
  out.session = binkd.session;
  // The eight bytes from the day on (the day, the month and the first digit
  // of the hour), read in one load: the line has its '[' at 18, so they are
  // all there.
  std::memcpy(&out.dayMonth, text.data() + kYearlessDayMonthAt, 8);
  // The six digits of the time, read in one load and checked together, give
  // the key and the seconds; other characters there are read by the rules
  // for blanks and signs. Each byte of the load with '0' taken off is 0 to 9
  // for a digit; adding 0x76 sets the top bit of any other (or it is set
  // already), and a carry only reaches the byte after such a one, so a line
  // that goes the slow way for nothing comes to the same.
  std::uint64_t clock;
  std::memcpy(&clock, text.data() + kBinkdTimeAt, 8);
  const std::uint64_t values = clock ^ 0x3030303030303030u;
  constexpr std::uint64_t kDigitPlaces = 0x8080008080008080u;  // hh:mm:ss
  if (std::endian::native == std::endian::little && (((values + 0x7676767676767676u) | values) & kDigitPlaces) == 0) {
    const auto digit = [values](int at) { return static_cast<unsigned>(values >> (8 * at) & 0xFF); };
    const unsigned hour = digit(0) * 10 + digit(1);
    const unsigned minute = digit(3) * 10 + digit(4);
    const unsigned second = digit(6) * 10 + digit(7);
    out.time = static_cast<TimeKey>(hour * 10000 + minute * 100 + second);
    out.inDay =
        hour <= 23 && minute <= 59 && second <= 59 ? static_cast<std::int32_t>(hour * 3600 + minute * 60 + second) : -1;
  } else {
    out.time = timeKeyOf(column(text, kBinkdTimeAt, kTimeLength));
    out.inDay = static_cast<std::int32_t>(daySeconds(out.time));
  }
}

void BinkdLogLines::apply(const Reading& line, std::string_view text, ProgressLine* progress) {
  if (!line.binkd) return;
  BinkdEvent event = line.event;
  // An end of no open session changes nothing.
  if (event == BinkdEvent::End && !periods_.isOpen(line.session)) event = BinkdEvent::Other;
  // Only a new store needs the date of a line that is neither start nor end.
  if (event == BinkdEvent::Other && !record_.firstDate.empty()) return;
  // The lines of a day follow each other: the day and its seconds are worked
  // out again only when the eight bytes from the day on differ from the last
  // line's.
  if (!dated_ || line.dayMonth != dayMonth_) {
    lineDate_.ofDayMonth(std::string_view(reinterpret_cast<const char*>(&line.dayMonth), 7));
    day_ = lineDate_.day();
    dayStart_ = logSeconds(day_.key, 0);
    dayMonth_ = line.dayMonth;
    dated_ = true;
  }
  const TimeKey time = line.time;
  // binkd writes a real date and time on every line: another line is none
  // of binkd's, and dates nothing.
  if (dayStart_ < 0 || line.inDay < 0) return;
  const std::int64_t seconds = dayStart_ + line.inDay;
  const LogKey key{day_.key, time};
  if (record_.firstDate.empty()) {
    // Never a line taken in a scan: a new store reads every line until then.
    if (progress != nullptr) progress->sync();
    applyFirstDate(record_, lineDate_.text(), reporter_);
  }
  if (event == BinkdEvent::Other) return;
  if (event == BinkdEvent::Start) places_.noteStart(key, resumePointOf(record_));
  if (beforeResumePoint(record_, day_, time) || present_.notOver(day_, time)) return;

  const LogStamp stamp{key.date, key.time, seconds};
  periods_.age(seconds);
  if (event == BinkdEvent::Start) {
    periods_.start(line.session, stamp);
  } else if (debug_) {
    periods_.end(line.session, stamp, text, lineDate_.text());
  } else {
    periods_.end(line.session, stamp, {}, {});
  }
  if (periods_.anyFinal()) countFinal(progress);
}

void BinkdLogLines::endOfLog(ProgressLine& progress) {
  if (presentSeconds_ < 0) return;
  periods_.age(presentSeconds_);
  countFinal(&progress);
}

void BinkdLogLines::countFinal(ProgressLine* progress) {
  BusyPeriod period;
  while (periods_.takeFinal(period)) count(period, progress);
}

void BinkdLogLines::count(const BusyPeriod& period, ProgressLine* progress) {
  std::int64_t first = period.from / 60;
  const std::int64_t last = period.end.seconds / 60;
  // Counted with the period that ended in it.
  // The resume point is mostly the end of the period counted before, whose
  // seconds are known.
  if (resumedAt_ != resumePointOf(record_)) {
    resumedAt_ = resumePointOf(record_);
    resumedSeconds_ = logSeconds(record_.logDate, record_.logTime);
  }
  const std::int64_t resumed = resumedSeconds_;
  if (resumed >= 0 && first == resumed / 60) ++first;
  const PeriodMinutes minutes = spreadClockMinutes(record_.hourMinutes, first, last);
  if (debug_) {
    std::vector<std::string> lines;
    lines.push_back(period.endText);
    lines.push_back(periodReport(period.endDateText, minutes, record_.hourMinutes));
    progress->trace(lines);
  }
  moveResumePoint(record_, {period.end.date, period.end.time});
  if (resumePointOf(record_) == LogKey{period.end.date, period.end.time}) {
    resumedAt_ = resumePointOf(record_);
    resumedSeconds_ = period.end.seconds;
  }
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
  return out.bytes();
}

bool BinkdLogLines::restoreState(std::string_view bytes) {
  StateReader in(bytes);
  YearlessLineDate dates = lineDate_;
  if (!readRunMark(in, present_, record_) || !dates.readDates(in) || !in.complete()) return false;
  lineDate_ = std::move(dates);
  return true;
}
