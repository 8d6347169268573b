/*
 * Checks the year that yearlessDateText adds to a day and a month: a date up to today takes this
 * year, a later one the year before.
 */
#include "collect/yearless_date.h"

#include <gtest/gtest.h>

TEST(YearlessDateText, LaterDaysBelongToLastYear) {
  struct Case {
    const char* dayMonth;
    platform::Date today;
    // On 2 January 2000 a line of 31 December gives 99, while 2 January itself gives 00.
    const char* dateText;
  } cases[] = {
      {"25 Apr ", {1990, 4, 26}, "25 Apr 90"},
      {"26 Apr ", {1990, 4, 26}, "26 Apr 90"},
      {"27 Apr ", {1990, 4, 26}, "27 Apr 89"},
      {"01 May ", {1990, 4, 26}, "01 May 89"},
      {"31 Dec ", {1990, 1, 2}, "31 Dec 89"},
      {"31 Dec ", {2000, 1, 2}, "31 Dec 99"},
      {"02 Jan ", {2000, 1, 2}, "02 Jan 00"},
      {" 5 mar ", {1990, 4, 26}, " 5 mar 90"},
      // No month that can be told: this year.
      {"25 Xyz ", {1990, 4, 26}, "25 Xyz 90"},
      // A short line keeps what it has.
      {"25", {1990, 4, 26}, "2590"},
      {"", {1990, 4, 26}, "90"},
  };
  for (const Case& c : cases) EXPECT_EQ(yearlessDateText(c.dayMonth, c.today), c.dateText) << '"' << c.dayMonth << '"';
}
