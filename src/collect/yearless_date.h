// The year of a log line that gives only its day and month.
#pragma once

#include <string>
#include <string_view>

#include "collect/log_date.h"
#include "collect/log_key.h"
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

// The date of the lines of a yearless log ('dd mmm' at 3 to 9 of each line).
// The lines of a day follow each other: their date is worked out once.
class YearlessLineDate {
 public:
  explicit YearlessLineDate(platform::Date today) : today_(today) { text_.reserve(16); }
  void of(std::string_view line) {
    const std::string_view dayMonth = line.substr(line.size() < 2 ? line.size() : 2, 7);
    if (dated_ && sameText(dayMonth, dayMonth_)) return;
    redate(dayMonth);
  }
  // 'dd mmm yy'
  const std::string& text() const { return text_; }
  DateKey key() const { return day_.key; }
  const LogDay& day() const { return day_; }

 private:
  void redate(std::string_view dayMonth);

  platform::Date today_;
  std::string text_;
  std::string dayMonth_;  // the characters of the line that `text_` comes from
  LogDay day_;
  bool dated_ = false;
};
