/*
 * Checks a packed date key and time key, then joins them into one count of seconds, so that two
 * valid results can be subtracted across midnight or New Year.
 */
#include "collect/log_seconds.h"

namespace {

// Days from 1 Jan 1970 of a day of the Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, which puts a leap day last: January and February belong to the
  // year before.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  // Days since 1 March: 2 April gives (153 * 1 + 2) / 5 + 2 - 1 = 32.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

std::int64_t logSeconds(DateKey date, TimeKey time) {
  if (date < 0) return -1;
  const int yy = date / 10000;
  const unsigned month = static_cast<unsigned>(date / 100 % 100);
  const unsigned day = static_cast<unsigned>(date % 100);
  const std::int64_t inDay = daySeconds(time);
  // A date key of 0 ends here, its month being 0.
  if (yy > 99 || month < 1 || month > 12 || day < 1 || day > 31 || inDay < 0) return -1;
  const std::int64_t year = yy >= 80 ? 1900 + yy : 2000 + yy;
  // 31 Feb is not a day: it would sort among the days of March.
  static constexpr unsigned kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return -1;
  const std::int64_t days = daysFromCivil(year, month, day) - daysFromCivil(1980, 1, 1);
  return days * 86400 + inDay;
}
