// The year of a log line that gives only its day and month.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "collect/line_layout.h"
#include "collect/log_date.h"
#include "collect/log_key.h"
#include "collect/state_bytes.h"
#include "platform/clock.h"

// 'dd mmm yy' from `dayMonth` ('dd mmm ', the seven characters of the line
// that precede the time) and the two last digits of a year: the year of
// `today`, or the year before for a day and month later in the year than
// today, which can only have been written last year.
[[nodiscard]] std::string yearlessDateText(std::string_view dayMonth, platform::Date today);

// Whether a line has the same day and month as the one before: asked of
// every line, and short enough to compare in place.
[[nodiscard]] inline bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The date of the lines of a yearless log ('dd mmm' at `kYearlessDayMonthAt`).
// The lines of a day follow each other: their date is worked out once.
class YearlessLineDate {
 public:
  explicit YearlessLineDate(platform::Date today) : today_(today) { text_.reserve(16); }
  void of(std::string_view line) { ofDayMonth(column(line, kYearlessDayMonthAt, 7)); }
  // The same from the line's 'dd mmm ' alone.
  void ofDayMonth(std::string_view dayMonth) {
    if (dated_ && sameText(dayMonth, dayMonth_)) return;
    redate(dayMonth);
  }
  // 'dd mmm yy'
  const std::string& text() const { return text_; }
  DateKey key() const { return day_.key; }
  const LogDay& day() const { return day_; }
  // The days and months dated so far, with the years they were given: a
  // later run that takes them up would date them alike only while none of
  // them has come round again. False when they were too many to keep.
  [[nodiscard]] bool writeDates(StateWriter& out) const;
  // Takes them up; false, with nothing changed, when today one of them
  // would be dated otherwise.
  [[nodiscard]] bool readDates(StateReader& in);

 private:
  void redate(std::string_view dayMonth);

  platform::Date today_;
  std::string text_;
  std::string dayMonth_;  // the characters of the line that `text_` comes from
  LogDay day_;
  bool dated_ = false;
  // Rarely more than the days of a year; a garbled log may hold any number.
  static constexpr std::size_t kMaxDates = 1024;
  std::set<std::string> dayMonths_;
  bool tooManyDates_ = false;
};
