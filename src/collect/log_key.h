// Where a log line lies in time, from its date and time keys, and the rules
// of the resume point that every log reader follows.
//
// The keys keep the stores' format (a two-digit year): read as plain numbers
// they put 1999 after 2026. Their order here is the century window the day
// counts use, 80 to 99 being 1980 to 1999 and 00 to 79 being 2000 to 2079.
#pragma once

#include <cstdint>
#include <limits>

#include "collect/activity_record.h"
#include "collect/log_date.h"
#include "platform/clock.h"

// The date and time keys of one log line, or a resume point.
struct LogKey {
  DateKey date = 0;
  TimeKey time = 0;
  friend constexpr bool operator==(const LogKey&, const LogKey&) = default;
};

// A date key as a number in time order: the year in four digits times 10000
// plus the rest of the key. A key k splits into yy = floor((k + 9) / 10000)
// and rest = k - 10000 * yy, so even the odd keys of garbled lines (fields
// out of range, negative days) have a place. Date key 0, the date of a store
// that has none, lies below every other key.
[[nodiscard]] constexpr std::int64_t dateOrder(DateKey date) {
  if (date == 0) return std::numeric_limits<std::int64_t>::min();
  // yy >= 80 exactly when k + 9 >= 800000; the year is yy + 1900 or yy + 2000,
  // and year * 10000 + rest = k + 1900 * 10000 or k + 2000 * 10000.
  const std::int64_t k = date;
  return k + (k >= 799991 ? 19000000 : 20000000);
}

// `a` lies before `b`: by date in the order above, then by time key.
[[nodiscard]] constexpr bool isEarlier(LogKey a, LogKey b) {
  // Mostly asked of keys of one day: their times alone tell.
  if (a.date == b.date) return a.time < b.time;
  const std::int64_t da = dateOrder(a.date);
  const std::int64_t db = dateOrder(b.date);
  return da < db || (da == db && a.time < b.time);
}

// The rest of the key names a day that can be: month 1 to 12, day 1 to 31.
[[nodiscard]] constexpr bool isRealDate(DateKey date) {
  const std::int64_t k = static_cast<std::int64_t>(date) + 9;
  const std::int64_t yy = k >= 0 ? k / 10000 : -((-k + 9999) / 10000);
  const std::int64_t rest = date - 10000 * yy;
  const std::int64_t month = rest / 100;
  const std::int64_t day = rest % 100;
  return rest > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A date key with its place in time worked out, for all the lines of a day:
// a reader works it out once per date, not once per line.
struct LogDay {
  DateKey key = 0;
  std::int64_t order = dateOrder(0);
  bool real = false;
  static constexpr LogDay of(DateKey key) { return {key, dateOrder(key), isRealDate(key)}; }
};

// The moment of the run's clock. A line with a real date after it was
// written by a clock that was wrong, or the clock of this run is: either way
// the line is skipped like one before the resume point, so that a run with
// a clock in the past neither counts a whole log again nor leaves a resume
// point decades ahead. A line of the run's own second is left to the next
// run too: the mailer may write more lines in that second, and the resume
// point then always lies in a second that is over, so no session of that
// second can come later and be passed over.
class PresentMoment {
 public:
  explicit constexpr PresentMoment(const platform::Moment& now)
      : date_(static_cast<std::int64_t>(now.date.year) * 10000 + now.date.month * 100 + now.date.day),
        time_(now.hour * 10000 + now.minute * 100 + now.second) {}
  // `time` on `day` lies after the present moment.
  [[nodiscard]] constexpr bool isBefore(const LogDay& day, TimeKey time) const {
    return day.real && (day.order > date_ || (day.order == date_ && time > time_));
  }
  [[nodiscard]] constexpr bool isBefore(LogKey key) const { return isBefore(LogDay::of(key.date), key.time); }
  // `time` on `day` is not over yet: the present second or after it. The
  // readers skip such lines.
  [[nodiscard]] constexpr bool notOver(const LogDay& day, TimeKey time) const {
    return day.real && (day.order > date_ || (day.order == date_ && time >= time_));
  }
  [[nodiscard]] constexpr bool notOver(LogKey key) const { return notOver(LogDay::of(key.date), key.time); }
  // The moment as one number in time order, to tell a later one.
  [[nodiscard]] constexpr std::int64_t number() const { return date_ * 1000000 + time_; }

 private:
  std::int64_t date_;
  TimeKey time_;
};

inline LogKey resumePointOf(const ActivityRecord& record) { return {record.logDate, record.logTime}; }

// The resume test: a line before the stored resume point was counted by an
// earlier run. A line exactly at the resume point is read again.
[[nodiscard]] inline bool beforeResumePoint(const ActivityRecord& record, const LogDay& day, TimeKey time) {
  // Mostly a line of the resume point's own day: its time alone tells.
  if (day.key == record.logDate) return time < record.logTime;
  const std::int64_t point = dateOrder(record.logDate);
  return day.order < point || (day.order == point && time < record.logTime);
}
[[nodiscard]] inline bool beforeResumePoint(const ActivityRecord& record, LogKey key) {
  return isEarlier(key, resumePointOf(record));
}

// Moves the resume point on to `key` when `key` lies after it; only a key
// whose date key is 0 or a real date may move it, so a garbled line never
// becomes the place the next run starts from.
void moveResumePoint(ActivityRecord& record, LogKey key);

// A session that starts and is counted in the very second of the resume
// point the run began with was counted by the run that set that point.
// A store without a resume point (0 / 0) has counted nothing yet.
[[nodiscard]] constexpr bool countedBefore(LogKey storedPoint, LogKey start, LogKey counting) {
  return storedPoint != LogKey{} && start == storedPoint && counting == storedPoint;
}
