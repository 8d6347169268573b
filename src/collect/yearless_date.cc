/*
 * Gives a year to the day and month of a log line by comparing them with today, and keeps the set
 * of those dated so that a later run can check it would date them alike.
 */
#include "collect/yearless_date.h"

#include "base/text.h"
#include "collect/log_date.h"

std::string yearlessDateText(std::string_view dayMonth, platform::Date today) {
  const int day = readNumber(piece(dayMonth, 1, 2));
  const int month = monthNumber(piece(dayMonth, 4, 3));
  int year = today.year;
  // With today 5 Mar 1992, `05 Mar ` gets 92 and `06 Mar ` gets 91.
  if (month > today.month || (month == today.month && day > today.day)) --year;
  const std::string yearText = std::to_string(year);
  return std::string(dayMonth) + std::string(piece(yearText, 3, 2));
}

void YearlessLineDate::redate(std::string_view dayMonth) {
  text_ = yearlessDateText(dayMonth, today_);
  day_ = LogDay::of(dateKeyOf(text_));
  dayMonth_.assign(dayMonth);
  dated_ = true;
  if (!tooManyDates_) {
    dayMonths_.insert(dayMonth_);
    // Tested after the insert: the line that takes the set past 1024 is still added, later ones
    // are not.
    tooManyDates_ = dayMonths_.size() > kMaxDates;
  }
}

bool YearlessLineDate::writeDates(StateWriter& out) const {
  if (tooManyDates_) return false;
  out.number(dayMonths_.size());
  for (const std::string& dayMonth : dayMonths_) {
    out.text(dayMonth);
    out.text(yearlessDateText(dayMonth, today_));
  }
  return true;
}

bool YearlessLineDate::readDates(StateReader& in) {
  const std::uint64_t count = in.number();
  if (!in.ok() || count > kMaxDates) return false;
  // Gathered apart and merged at the end, so a mismatch halfway leaves `dayMonths_` untouched.
  std::set<std::string> dayMonths;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string_view dayMonth = in.text();
    const std::string_view text = in.text();
    // A stored `27 Dec 91` no longer matches once today is 27 Dec 1992, which yields 92.
    if (!in.ok() || yearlessDateText(dayMonth, today_) != text) return false;
    dayMonths.emplace(dayMonth);
  }
  dayMonths_.merge(dayMonths);
  return true;
}
