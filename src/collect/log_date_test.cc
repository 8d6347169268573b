/*
 * Tables of texts and expected results fix how log dates and times become ordered keys and how
 * session minutes count.
 */
#include "collect/log_date.h"

#include <gtest/gtest.h>

// Only the exact JUN and MAY give 6 and 5; JUNE falls to 7, MAYBE to 3.
TEST(MonthNumber, NamesAndTheirLooseSpellings) {
  struct Case {
    const char* text;
    int month;
  } cases[] = {
      {"jan", 1}, {"Jun", 6}, {"JUL", 7},  {"JU", 7},    {"J", 1},    {"may", 5},  {"MAR", 3},
      {"apr", 4}, {"AUG", 8}, {"Feb", 2},  {"Sep", 9},   {"oct", 10}, {"NOV", 11}, {"dec", 12},
      {"xyz", 0}, {"", 0},    {"JUNE", 7}, {"MAYBE", 3}, {"Dxx", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(monthNumber(c.text), c.month) << '"' << c.text << '"';
}

// A blank after a lone digit makes the day 0; a missing year adds nothing: 100 + 27 = 127.
TEST(DateKeyOf, DayMonthYearPieces) {
  struct Case {
    const char* text;
    DateKey key;
  } cases[] = {
      {"27 Jan 92", 920127}, {" 5 Mar 92", 920305}, {"5  Mar 92", 920300}, {"05 Mar 92, FrontDoor 2.02", 920305},
      {"27 Jan", 127},
  };
  for (const Case& c : cases) EXPECT_EQ(dateKeyOf(c.text), c.key) << '"' << c.text << '"';
}

// 10:34 is too short for the inline digit path; timeKeyOfFields takes its absent seconds as 0.
TEST(TimeKeyOf, PositionsNotSeparators) {
  struct Case {
    const char* text;
    TimeKey key;
  } cases[] = {
      {"10:34:56", 103456},
      {"23:59:59", 235959},
      {"00.00.00", 0},
      {"10:34", 103400},
  };
  for (const Case& c : cases) EXPECT_EQ(timeKeyOf(c.text), c.key) << '"' << c.text << '"';
}

// Past midnight, 1200 seconds give 1200 / 60 + 1 = 21; within the hour, -600 give 10 and -29 give
// 0.
TEST(SessionMinutes, CountingRule) {
  struct Case {
    const char* start;
    const char* end;
    int minutes;
  } cases[] = {
      {"10:00:00", "10:00:00", 1},  {"10:00:00", "10:00:59", 1},  {"10:00:00", "10:01:00", 2},
      {"10:50:00", "12:10:00", 81}, {"23:50:00", "00:10:00", 21}, {"10:30:00", "10:20:00", 10},
      {"10:30:00", "10:29:31", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sessionMinutes(c.start, c.end), c.minutes) << c.start << " to " << c.end;
}
