/*
 * Checks how a stretch of clock minutes is shared out over the 24 hours of a day, and how the
 * report words the result. One call both returns what the period added and adds it to a running
 * table of hours, so the tests look at the two together. Both ends of a period count: 10:00 to
 * 10:00 is one minute.
 */
#include "collect/period_minutes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock minute, counted from a midnight.
std::int64_t at(int day, int hour, int minute) { return (day * 24 + hour) * 60 + minute; }

}  // namespace

TEST(SpreadClockMinutes, EachHourGetsTheMinutesLyingInIt) {
  struct Case {
    const char* what;
    std::int64_t first, last;
    // The hours checked exactly, as (hour, minutes); a long period may name just some of those it
    // fills.
    std::vector<std::pair<int, int>> adds;
    int total;
  } cases[] = {
      {"one minute", at(0, 10, 0), at(0, 10, 0), {{10, 1}}, 1},
      {"none: the first lies after the last", at(0, 10, 1), at(0, 10, 0), {}, 0},
      {"two minutes", at(0, 10, 0), at(0, 10, 1), {{10, 2}}, 2},
      {"a minute each side of the hour", at(0, 10, 59), at(0, 11, 0), {{10, 1}, {11, 1}}, 2},
      {"10:50 to 11:10", at(0, 10, 50), at(0, 11, 10), {{10, 10}, {11, 11}}, 21},
      {"over three hours", at(0, 10, 50), at(0, 12, 10), {{10, 10}, {11, 60}, {12, 11}}, 81},
      {"the whole hour", at(0, 10, 0), at(0, 10, 59), {{10, 60}}, 60},
      {"across midnight", at(0, 23, 50), at(1, 0, 10), {{23, 10}, {0, 11}}, 21},
      {"a day and an hour: hour 10 on both days",
       at(0, 10, 0),
       at(1, 10, 59),
       {{10, 120}, {11, 60}, {23, 60}, {0, 60}, {9, 60}},
       1500},
      {"1200 days: the counters stop at 65535", at(0, 0, 0), at(1199, 23, 59), {{0, 65535}, {23, 65535}}, 1200 * 1440},
  };
  for (const Case& c : cases) {
    HourTable hours{};
    // A table that is not empty shows that minutes are added to what stands there: 10:50 to 11:10
    // leaves 5 + 10 = 15.
    hours[10] = 5;
    const PeriodMinutes count = spreadClockMinutes(hours, c.first, c.last);
    EXPECT_EQ(count.total, c.total) << c.what;
    HourTable want{};
    for (const auto& [hour, minutes] : c.adds) {
      EXPECT_EQ(count.added[hour], minutes) << c.what << ", hour " << hour;
      want[hour] = static_cast<std::uint16_t>(minutes);
    }
    // Leaves out the 1200 days, where counters held at 65535 no longer sum to the total of
    // 1728000.
    if (c.total <= 1500) {
      int sum = 0;
      for (std::uint16_t m : count.added) sum += m;
      EXPECT_EQ(sum, c.total) << c.what;
      // The hours not named get what a full day gives them, or nothing.
      for (int h = 0; h < 24; ++h) {
        if (want[h] == 0 && count.added[h] != 0) {
          EXPECT_EQ(count.added[h], 60) << c.what << ", hour " << h;
        }
      }
    }
    EXPECT_EQ(hours[10], count.added[10] + 5 > 65535 ? 65535 : count.added[10] + 5) << c.what;
  }
}

TEST(SpreadClockMinutes, ReportAsBinkleysForOneOrTwoHours) {
  // One table serves all three reports, so their order matters: the last adds nothing and still
  // shows the 31 minutes of the first.
  HourTable hours{};
  EXPECT_EQ(periodReport("23 Dec 26", spreadClockMinutes(hours, at(0, 10, 5), at(0, 10, 35)), hours),
            "Date: 23 Dec 26 10h 31 min ==  hrs(10h): 31 min");
  EXPECT_EQ(periodReport("24 Dec 26", spreadClockMinutes(hours, at(0, 23, 50), at(1, 0, 10)), hours),
            "Date: 24 Dec 26 23h 10 min, 0h 11 min ==  hrs(23h): 10 min,  hrs(0h): 11 min");
  // A period that adds nothing shows the hour it ended in.
  EXPECT_EQ(periodReport("24 Dec 26", spreadClockMinutes(hours, at(0, 10, 36), at(0, 10, 35)), hours),
            "Date: 24 Dec 26 10h 0 min ==  hrs(10h): 31 min");
}
