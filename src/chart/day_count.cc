#include "chart/day_count.h"

#include <algorithm>

#include "base/text.h"

namespace {

// A text that is no date is counted by the old rule as it was, and that rule
// knew only every fourth year as a leap year, 1900 among them.
enum class LeapRule { Gregorian, EveryFourthYear };

bool isLeap(int year, LeapRule rule) { return rule == LeapRule::Gregorian ? isLeapYear(year) : year % 4 == 0; }

int lengthOfYear(int year, LeapRule rule) { return isLeap(year, rule) ? 366 : 365; }

int monthLength(int month, int year, LeapRule rule) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year, rule) ? 29 : kLengths[month - 1];
}

std::int16_t clamped(long days) { return static_cast<std::int16_t>(std::clamp(days, -32768L, 32767L)); }

long numberInYear(int day, int month, int year, LeapRule rule) {
  long result = day;
  for (int m = 1; m < std::min(month, 12); ++m) result += monthLength(m, year, rule);
  return result;
}

}  // namespace

bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int yearLength(int year) { return lengthOfYear(year, LeapRule::Gregorian); }

std::int16_t dayOfYear(int day, int month, int year) {
  return clamped(numberInYear(day, month, year, LeapRule::Gregorian));
}

std::int16_t daysSince(std::string_view startDate, const platform::Date& today) {
  int month = std::min(readNumber(piece(startDate, 1, 2)), 12);
  int day = readNumber(piece(startDate, 4, 2));
  int yy = readNumber(piece(startDate, 7, 2));

  if (month < 1 || day < 1) {
    // No date at all: the count runs from day number `s` of the nominal year,
    // at most across one year's end, so that an empty start date still gives
    // a count of this year's days.
    constexpr LeapRule kRule = LeapRule::EveryFourthYear;
    int year = 1900 + yy;
    long s = numberInYear(day, month, year, kRule);
    long t = numberInYear(today.day, today.month, today.year, kRule);
    if (t > s) return clamped(t - s);
    if (today.year > year) return clamped(lengthOfYear(year, kRule) - s + t);
    return clamped(t - s);
  }

  int year = yy >= 80 && yy <= 99 ? 1900 + yy : 2000 + yy;
  long count = dayOfYear(today.day, today.month, today.year) - dayOfYear(day, month, year);
  for (int y = year; y < today.year; ++y) count += yearLength(y);
  for (int y = today.year; y < year; ++y) count -= yearLength(y);
  return clamped(count);
}
