#include "chart/day_count.h"

#include <gtest/gtest.h>

TEST(DayOfYear, MonthsBeforeTheDay) {
  struct Case {
    int day, month, year, expected;
  } cases[] = {
      {1, 1, 1993, 1},  {1, 3, 1992, 61}, {1, 3, 1993, 60}, {31, 12, 1992, 366},
      {1, 3, 1900, 60}, {1, 3, 2000, 61}, {5, 0, 1993, 5},  {5, 13, 1993, 339},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dayOfYear(c.day, c.month, c.year), c.expected) << c.day << '.' << c.month << '.' << c.year;
  }
}

TEST(DaysSince, CountsEveryDayUpToToday) {
  struct Case {
    const char* start;
    platform::Date today;
    int expected;
  } cases[] = {
      {"12-31-93", {1994, 1, 1}, 1},
      {"12-30-93", {1993, 12, 31}, 1},
      {"02-28-92", {1992, 3, 1}, 2},
      {"03-01-92", {1992, 3, 1}, 0},
      // 151 days of 1993 and the whole of 1990, 1991 and 1992.
      {"01-01-90", {1993, 6, 1}, 151 + 365 + 365 + 366},
      {"06-01-92", {1992, 3, 1}, 61 - 153},
      {"01-01-95", {1993, 6, 1}, 152 - 1 - 365 - 365},
      {"12-31-99", {2000, 1, 1}, 1},
      {"01-01-00", {2001, 1, 1}, 366},
      {"01-01-80", {2079, 1, 1}, 32767},
      // The two ends of the window of two-digit years.
      {"01-01-79", {2078, 12, 31}, -1},
      {"01-01-80", {1980, 1, 2}, 1},
      // December stands in for any month past it.
      {"13-05-92", {1992, 12, 31}, 366 - 340},
      // No date: today's day of the year.
      {"", {1992, 3, 1}, 61},
      {"00-00-00", {2024, 2, 10}, 41},
      // No date, counted across the end of 1900, which has 366 days here:
      // 366 - 7 + 2, and from day 31 + 29 + 0 to day 31 + 28 + 1 of 1993.
      {"00-07-", {2007, 1, 2}, 361},
      {"03-00-00", {1993, 3, 1}, 366},
      // Not across a year's end: today's number less the start's.
      {"00-07-", {2007, 1, 9}, 2},
      {"00-07-07", {1907, 1, 2}, -5},
  };
  for (const Case& c : cases) EXPECT_EQ(daysSince(c.start, c.today), c.expected) << c.start;
}
