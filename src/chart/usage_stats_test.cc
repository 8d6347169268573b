#include "chart/usage_stats.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

HourTable hours(std::initializer_list<std::pair<int, int>> values) {
  HourTable table{};
  for (auto [hour, value] : values) table[static_cast<std::size_t>(hour)] = static_cast<std::uint16_t>(value);
  return table;
}

HourTable everyHour(int value) {
  HourTable table{};
  table.fill(static_cast<std::uint16_t>(value));
  return table;
}

struct Case {
  const char* name;
  bool mail;
  TimeLogRecord log;
  ActivityRecord mailer;
  platform::Date today;
  UsageStats expected;
};

UsageStats figures(int bbsDays, int bbsMinutes, int mailerDays, int mailerMinutes, HourTable caller, HourTable mailer,
                   HourTable total, int totalMax, int totalAvgRow, int mailerMax, int mailerAvgRow) {
  UsageStats stats;
  stats.bbsDays = static_cast<std::int16_t>(bbsDays);
  stats.bbsMinutes = bbsMinutes;
  stats.mailerDays = static_cast<std::int16_t>(mailerDays);
  stats.mailerMinutes = mailerMinutes;
  stats.callerPercent = caller;
  stats.mailerPercent = mailer;
  stats.totalPercent = total;
  stats.totalMax = static_cast<std::int16_t>(totalMax);
  stats.totalAvgRow = totalAvgRow;
  stats.mailerMax = static_cast<std::int16_t>(mailerMax);
  stats.mailerAvgRow = mailerAvgRow;
  return stats;
}

ActivityRecord mailerSince(const char* firstDate, HourTable minutes) { return {firstDate, 0, 0, minutes}; }

}  // namespace

TEST(UsageStatistics, FiguresFromTheTwoSources) {
  const Case cases[] =
      {
          // 0 days count as one: 30 and 60 of 60 minutes. Mean 150 / 24 = 6.25
          // rounds to 6, below the first row's 100 / 16.
          {"start today",
           false,
           {"06-15-93", hours({{0, 30}, {12, 60}})},
           {},
           {1993, 6, 15},
           figures(0, 60, 0, 60, hours({{0, 50}, {12, 100}}), {}, hours({{0, 50}, {12, 100}}), 100, 1, 0, 0)},
          // Day 152 less day 335: -183 days, -10980 minutes; 1098 of them are
          // 10 percent. The mailer's negative count falls back to one day: 30 of
          // 60 minutes. Means 60 / 24 = 2.5 rounds to 3 < 60 / 16, 50 / 24 to 2.
          {"start later this year",
           true,
           {"12-01-93", hours({{5, 1098}})},
           mailerSince("12-01-93", hours({{5, 30}})),
           {1993, 6, 1},
           figures(-183, -10980, -183, 60, hours({{5, 10}}), hours({{5, 50}}), hours({{5, 60}}), 60, 1, 50, 1)},
          // One day short of 2079-01-01: -1 day, -60 minutes, 60 of them 100
          // percent. Mean 100 / 24 rounds to 4, below 100 / 16.
          {"last year of the window",
           false,
           {"01-01-79", hours({{0, 60}})},
           {},
           {2078, 12, 31},
           figures(-1, -60, 0, 60, hours({{0, 100}}), {}, hours({{0, 100}}), 100, 1, 0, 0)},
          // 1980-01-01 to 1980-01-02, for both sources.
          {"first year of the window",
           true,
           {"01-01-80", hours({{0, 60}})},
           mailerSince("01-01-80", hours({{1, 30}})),
           {1980, 1, 2},
           figures(1, 60, 1, 60, hours({{0, 100}}), hours({{1, 50}}), hours({{0, 100}, {1, 50}}), 100, 1, 50, 1)},
          // Mail off: whatever the mailer record holds counts for nothing.
          {"mail off",
           false,
           {"01-01-93", hours({{10, 900}})},
           mailerSince("01-01-93", hours({{10, 600}})),
           {1993, 1, 31},
           figures(30, 1800, 0, 60, hours({{10, 50}}), {}, hours({{10, 50}}), 50, 1, 0, 0)},
          // Mail on: 30 days of callers at 50 percent every hour, 10 days of the
          // mailer with 600 minutes at midnight. Total mean 1300 / 24 rounds to
          // 54, below 6 × 150 / 16; the mailer's 100 / 24 to 4 < 100 / 16.
          {"mail on",
           true,
           {"01-01-93", everyHour(900)},
           mailerSince("01-21-93", hours({{0, 600}})),
           {1993, 1, 31},
           [] {
             HourTable total = everyHour(50);
             total[0] = 150;
             return figures(30, 1800, 10, 600, everyHour(50), hours({{0, 100}}), total, 150, 6, 100, 1);
           }()},
          // Every counter 0: maxima 0 and no average rows.
          {"all-zero counters",
           true,
           {"01-01-93", {}},
           mailerSince("01-01-93", {}),
           {1993, 1, 31},
           figures(30, 1800, 30, 1800, {}, {}, {}, 0, 0, 0, 0)},
      };
  for (const Case& c : cases) {
    Settings settings;
    settings.mail = c.mail;
    UsageStats stats = usageStatistics(c.log, c.mailer, c.today, settings);
    EXPECT_EQ(stats.bbsDays, c.expected.bbsDays) << c.name;
    EXPECT_EQ(stats.bbsMinutes, c.expected.bbsMinutes) << c.name;
    EXPECT_EQ(stats.mailerDays, c.expected.mailerDays) << c.name;
    EXPECT_EQ(stats.mailerMinutes, c.expected.mailerMinutes) << c.name;
    EXPECT_EQ(stats, c.expected) << c.name;
  }
}
