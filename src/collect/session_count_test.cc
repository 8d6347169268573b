/*
 * Pins down how a session's minutes are split between two hour counters and how the result is
 * worded. The split cases start from an empty table and compare the whole of it, so a minute
 * landing in a wrong hour fails too. The expected figures count one minute more than the full
 * minutes between the two times: 10:05:00 to 10:35:30 gives 31.
 */
#include "collect/session_count.h"

#include <gtest/gtest.h>

#include <vector>

#include "collect/counted_once_test.h"

// From 10:50:00 to 12:10:00 counts as 81 minutes: hour 12 gets the 10 past its full hour, hour 10
// the other 71, hour 11 nothing. `xx` reads as hour 0, so that session ends at 00:10 the next day:
// 850 minutes and one more, less 10, leave 841 for hour 10.
TEST(CountSession, MinutesFallToTheStartAndTheEndHour) {
  struct Case {
    const char* start;
    const char* end;
    HourReduction reduction;
    bool counted;
    std::vector<HourAdd> adds;  // every counter that changes, from 0
  } cases[] = {
      {"10:50:12", "11:02:00", HourReduction::Subtract24, true, {{10, 10}, {11, 2}}},
      {"23:50:00", "00:10:00", HourReduction::Subtract24, true, {{23, 11}, {0, 10}}},
      {"10:50:00", "12:10:00", HourReduction::Subtract24, true, {{10, 71}, {12, 10}}},
      {"10:05:00", "10:35:30", HourReduction::Subtract24, true, {{10, 31}}},
      {"19:05:03", "19:09:30", HourReduction::ToZero, true, {{19, 5}}},
      {"23:58:00", "00:03:00", HourReduction::ToZero, true, {{23, 3}, {0, 3}}},
      // Hours of 24 and more: Binkley's reader takes 24 off once, the
      // others start again at 0; what still lies outside the day adds nothing.
      {"25:00:00", "25:30:00", HourReduction::Subtract24, true, {{1, 31}}},
      {"50:00:00", "50:10:00", HourReduction::Subtract24, false, {}},
      {"50:00:00", "50:10:00", HourReduction::ToZero, true, {{0, 11}}},
      {"-5:00:00", "-5:10:00", HourReduction::Subtract24, false, {}},
      {"10:00:00", "xx:10:00", HourReduction::Subtract24, true, {{10, 841}, {0, 10}}},
  };
  for (const Case& c : cases) {
    HourTable hours{};
    SessionCount count = countSession(hours, c.start, c.end, c.reduction);
    EXPECT_EQ(count.counted, c.counted) << c.start << " " << c.end;
    EXPECT_EQ(hours, hourTableOf(c.adds)) << c.start << " " << c.end;
  }
}

TEST(CountSession, CountersStopAt65535) {
  HourTable hours{};
  // Adding 10 and 2 in plain 16 bits would wrap these round to 4 and 1.
  hours[10] = 65530;
  hours[11] = 65535;
  countSession(hours, "10:50:12", "11:02:00", HourReduction::Subtract24);
  EXPECT_EQ(hours[10], 65535);
  EXPECT_EQ(hours[11], 65535);
}

TEST(SessionReport, TheDateLineOfTheDebugReport) {
  struct Case {
    const char* date;
    const char* start;
    const char* end;
    int before;  // minutes already in the start hour
    const char* report;
  } cases[] = {
      {"27 Jan 92", "10:50:12", "11:02:00", 0,
       "Date: 27 Jan 92 10h 10 min, 11h 2 min ==  hrs(10h): 10 min,  hrs(11h): 2 min"},
      {"25 Apr 90", "14:10:00", "14:30:00", 120, "Date: 25 Apr 90 14h 21 min ==  hrs(14h): 141 min"},
      // The end hour receives nothing but differs: both counters shown.
      {"05 Mar 92, FrontDoor", "10:59:00", "11:00:00", 0,
       "Date: 05 Mar 92, FrontDoor 10h 2 min ==  hrs(10h): 2 min,  hrs(11h): 0 min"},
  };
  for (const Case& c : cases) {
    HourTable hours{};
    // This first count only tells which hour the session starts in; the table is then emptied, so
    // its minutes do not show. With 120 put in beforehand, the 21 minutes of the second count
    // bring hour 14 to 141.
    SessionCount first = countSession(hours, c.start, c.end, HourReduction::Subtract24);
    hours = {};
    hours[first.startHour] = static_cast<std::uint16_t>(c.before);
    SessionCount count = countSession(hours, c.start, c.end, HourReduction::Subtract24);
    EXPECT_EQ(sessionReport(c.date, count, hours), c.report);
  }
}
