// Days of the year and day counts from a start date to today.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clock.h"

// Gregorian: every fourth year, but of the full centuries only every fourth.
[[nodiscard]] bool isLeapYear(int year);
[[nodiscard]] int yearLength(int year);

// The number of `day` within its year, January 1 being 1. A month above 12
// counts as 12; the day is not checked.
[[nodiscard]] std::int16_t dayOfYear(int day, int month, int year);

// Days from a "MM-DD-YY" start date to `today`: every day of every year in
// between, negative for a start date still to come. Years 80 to 99 are
// 1980 to 1999, 00 to 79 are 2000 to 2079. A text that is no date (month or
// day 0, an empty text among them) counts from that day number of year
// 19YY, across at most one year's end, with every fourth year a leap year
// (1900 too): an empty text gives today's day of the year.
[[nodiscard]] std::int16_t daysSince(std::string_view startDate, const platform::Date& today);
