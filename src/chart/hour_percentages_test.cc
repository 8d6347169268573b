/*
 * Checks the hourly arithmetic at its edges: halves, limits of the 16-bit types, empty tables and
 * thresholds that are met exactly. Each test fills a few hours of a zeroed table or walks a list
 * of cases.
 */
#include "chart/hour_percentages.h"

#include <gtest/gtest.h>

TEST(HourPercentages, MinutesOverTheMinutesAvailable) {
  struct Case {
    std::uint16_t minutes;
    std::int32_t available;
    int expected;
  } cases[] = {
      {40000, 1000 * 60, 67},  // 66.67
      {960, 50 * 60, 32},
      {1, 200, 1},          // 0.5 rounds away from zero
      {3, 200, 2},          // 1.5
      {960, -50 * 60, 32},  // a start date still to come
      {120, 60, 200},       // more than the hour offered: left unclipped
      {65535, 60, 65535},   // 109225 does not fit
      {0, 60, 0},
  };
  for (const Case& c : cases) {
    HourTable minutes{};
    // One hour is filled, so hour 6 can show that an empty hour stays 0 whatever the factor.
    minutes[7] = c.minutes;
    HourTable percent = hourPercentages(minutes, c.available);
    EXPECT_EQ(percent[7], c.expected) << c.minutes << " / " << c.available;
    EXPECT_EQ(percent[6], 0);
  }
}

TEST(HourPercentages, AddedHoursStopAtTheTop) {
  HourTable a{}, b{};
  a[0] = 30;
  b[0] = 12;
  a[1] = 65000;
  b[1] = 1000;
  HourTable sum = addedHours(a, b);
  EXPECT_EQ(sum[0], 42);
  // The sum is 66000; cut to 16 bits it would come out as 464.
  EXPECT_EQ(sum[1], 65535);
  EXPECT_EQ(sum[2], 0);
}

TEST(HourPercentages, Maximum) {
  HourTable values{};
  EXPECT_EQ(hourMaximum(values), 0);
  values[3] = 2;
  values[23] = 67;
  EXPECT_EQ(hourMaximum(values), 67);
  values[5] = 40000;
  // 40000 fits the table's unsigned values but not the signed result.
  EXPECT_EQ(hourMaximum(values), 32767);
}

TEST(HourPercentages, Mean) {
  HourTable values{};
  values[9] = values[10] = values[11] = 32;
  values[20] = 10;
  // Three hours of 32 and one of 10 make 106; the empty hours still count in the divisor.
  EXPECT_DOUBLE_EQ(hourMean(values), 106.0 / 24);
}

TEST(HourPercentages, AverageRow) {
  struct Case {
    int average, maximum, expected;
  } cases[] = {
      {35, 64, 9},                                        // 9 × 64 / 16 = 36 is the first threshold above 35
      {36, 64, 10},                                       // a threshold equal to the average is not above it
      {4, 32, 3},   {3, 50, 1}, {0, 10, 1}, {64, 64, 0},  // every hour the same
      {70, 64, 0},  {0, 0, 0},
  };
  // For 3 of 50 the first threshold is 3.125, just above the average, hence row 1; in whole
  // numbers it would be 3 and the answer row 2.
  for (const Case& c : cases) {
    EXPECT_EQ(averageRow(c.average, c.maximum), c.expected) << c.average << " of " << c.maximum;
  }
}

TEST(HourPercentages, OneDecimal) {
  struct Case {
    double value;
    int width;
    const char* expected;
  } cases[] = {
      {106.0 / 24, 3, "4.4"}, {0.25, 3, "0.3"}, {0, 3, "0.0"}, {2, 5, "  2.0"}, {67.96, 3, "68.0"},
  };
  // 67.96 becomes 680 tenths and four characters, which a field of 3 does not cut.
  for (const Case& c : cases) EXPECT_EQ(oneDecimal(c.value, c.width), c.expected) << c.value;
}
