/*
 * Checks both text functions against tables of inputs and exact results.
 */
#include "chart/chart_titles.h"

#include <gtest/gtest.h>

#include <string>

TEST(ChartTitles, DayCountInTheHeader) {
  const std::string p(1, '\x06');
  // Covers a negative count, a second placeholder that stays, a header without one, and a number
  // cut at the end: 78 + 3 characters become 79.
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

TEST(ChartTitles, AverageLabelIsFourCharacters) {
  // One case each for padding, empty input, an exact fit and a cut.
  struct Case {
    const char* avg;
    const char* expected;
  } cases[] = {{"Avg", "Avg "}, {"", "    "}, {"Mean", "Mean"}, {"Average", "Aver"}};
  for (const Case& c : cases) EXPECT_EQ(averageLabel(c.avg), c.expected) << c.avg;
}
