/*
 * Checks the day count in a header, the width of the average label, and the complete ChartTexts
 * made from both.
 */
#include "chart/chart_texts.h"

#include <gtest/gtest.h>

#include <string>

TEST(ChartTexts, DayCountInTheHeader) {
  const std::string p(1, '\x06');
  // Only the first of two placeholders is replaced. In the last case 78 characters and "123" make
  // 81, and the cut to 79 leaves just the "1".
  struct Case {
    std::string header;
    int days;
    std::string expected;
  } cases[] = {
      {"for the Last " + p + " Days", 50, "for the Last 50 Days"},
      {"Last " + p + " Days", -92, "Last -92 Days"},
      {p + " and " + p, 7, "7 and " + p},
      {"no count", 7, "no count"},
      {std::string(78, 'x') + p, 123, std::string(78, 'x') + "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(withDayCount(c.header, c.days), c.expected) << c.header;
}

TEST(ChartTexts, AverageLabelIsFourCharacters) {
  struct Case {
    const char* avg;
    const char* expected;
  } cases[] = {{"Avg", "Avg "}, {"", "    "}, {"Mean", "Mean"}, {"Average", "Aver"}};
  for (const Case& c : cases) EXPECT_EQ(averageLabel(c.avg), c.expected) << c.avg;
}

TEST(ChartTexts, MadeFromTheSettingsAndTheDayCounts) {
  const std::string p(1, '\x06');
  struct Case {
    // With mail off, only the header that holds the placeholder gives way to the notice.
    bool mail;
    std::string mailHeader;
    std::string expectedMailHeader;
  } cases[] = {
      {true, "Mail " + p + " days", "Mail 12 days"},
      {false, "Mail " + p + " days", "- not available -"},
      {false, "Mail", "Mail"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.mail = c.mail;
    settings.avg = "Av";
    settings.header = "BBS " + p;
    settings.mailHeader = c.mailHeader;
    UsageStats stats;
    // The two day counts differ, so a header given the other chart's count would fail. A negative
    // count is printed with its sign.
    stats.bbsDays = -3;
    stats.mailerDays = 12;
    const ChartOutput output{"C:\\TEXT\\", {"BBS", "GBS"}, "/srv/www/", "Board"};
    // The whole struct is compared, so this also checks that the output is passed on unchanged.
    const ChartTexts expected{output, "Av  ", "BBS -3", c.expectedMailHeader};
    EXPECT_EQ(chartTexts(settings, output, stats), expected) << c.mailHeader;
  }
}
