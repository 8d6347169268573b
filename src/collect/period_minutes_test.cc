#include "collect/period_minutes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::int64_t at(int day, int hour, int minute, int second) { return ((day * 24 + hour) * 60 + minute) * 60 + second; }

}  // namespace

TEST(SpreadPeriod, EachHourGetsItsMinutesTheEndHourTheExtraOne) {
  struct Case {
    const char* what;
    std::int64_t start, end;
    std::vector<std::pair<int, int>> adds;
    int total;
  } cases[] = {
      {"no time at all", at(0, 10, 0, 0), at(0, 10, 0, 0), {{10, 1}}, 1},
      {"59 seconds", at(0, 10, 0, 0), at(0, 10, 0, 59), {{10, 1}}, 1},
      {"a minute", at(0, 10, 0, 0), at(0, 10, 1, 0), {{10, 2}}, 2},
      {"a second across the hour", at(0, 10, 59, 59), at(0, 11, 0, 0), {{10, 0}, {11, 1}}, 1},
      {"across the hour", at(0, 10, 50, 0), at(0, 11, 2, 0), {{10, 10}, {11, 3}}, 13},
      {"over three hours", at(0, 10, 50, 0), at(0, 12, 10, 0), {{10, 10}, {11, 60}, {12, 11}}, 81},
      {"across midnight", at(0, 23, 50, 0), at(1, 0, 10, 0), {{23, 10}, {0, 11}}, 21},
      {"a day and an hour: hour 10 twice", at(0, 10, 0, 0), at(1, 11, 0, 0),
       {{10, 120}, {11, 61}, {12, 60}, {9, 60}, {0, 60}}, 1501},
  };
  for (const Case& c : cases) {
    HourTable hours{};
    hours[10] = 5;
    const PeriodMinutes count = spreadPeriod(hours, c.start, c.end);
    EXPECT_EQ(count.total, c.total) << c.what;
    for (const auto& [hour, minutes] : c.adds) {
      EXPECT_EQ(count.added[hour], minutes) << c.what << ", hour " << hour;
      EXPECT_EQ(hours[hour], minutes + (hour == 10 ? 5 : 0)) << c.what << ", hour " << hour;
    }
    int sum = 0;
    for (std::uint16_t m : count.added) sum += m;
    EXPECT_EQ(sum, c.total) << c.what;
  }
}

TEST(SpreadPeriod, ReportAsBinkleysForOneOrTwoHours) {
  HourTable hours{};
  EXPECT_EQ(periodReport("23 Dec 26", spreadPeriod(hours, at(0, 10, 5, 0), at(0, 10, 35, 30)), hours),
            "Date: 23 Dec 26 10h 31 min ==  hrs(10h): 31 min");
  EXPECT_EQ(periodReport("24 Dec 26", spreadPeriod(hours, at(0, 23, 50, 0), at(1, 0, 10, 0)), hours),
            "Date: 24 Dec 26 23h 10 min, 0h 11 min ==  hrs(23h): 10 min,  hrs(0h): 11 min");
}
