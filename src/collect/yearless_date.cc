#include "collect/yearless_date.h"

#include "base/text.h"
#include "collect/log_date.h"

std::string yearlessDateText(std::string_view dayMonth, platform::Date today) {
  const int day = readNumber(piece(dayMonth, 1, 2));
  const int month = monthNumber(piece(dayMonth, 4, 3));
  int year = today.year;
  if (month > today.month || (month == today.month && day > today.day)) --year;
  const std::string yearText = std::to_string(year);
  return std::string(dayMonth) + std::string(piece(yearText, 3, 2));
}

void YearlessLineDate::redate(std::string_view dayMonth) {
  text_ = yearlessDateText(dayMonth, today_);
  day_ = LogDay::of(dateKeyOf(text_));
  dayMonth_.assign(dayMonth);
  dated_ = true;
}
