/*
 * Checks the level rule for the cells, the scale of an empty chart, the centring of the title and
 * the lines after the footer. The cell tests take their scale from chartScale, so they cover the
 * two functions together. The title and footer tests compare the whole text, with blanks and line
 * ends.
 */
#include "chart/chart_screen.h"

#include <gtest/gtest.h>

#include <string>

TEST(CellLevel, ScaleFourValuesTwentyOneAndTwentyTwo) {
  // 64 / 16 = 4, so row 6 starts at 24, which neither 21 nor 22 reaches.
  const double scale = chartScale(64);
  ASSERT_EQ(scale, 4.0);
  struct Case {
    int value, row;
    CellLevel level;
  } cases[] = {
      {21, 1, CellLevel::High}, {21, 4, CellLevel::High}, {21, 5, CellLevel::Low},   {21, 6, CellLevel::Empty},
      {22, 1, CellLevel::High}, {22, 5, CellLevel::High}, {22, 6, CellLevel::Empty}, {20, 5, CellLevel::Low},
  };
  for (const Case& c : cases) EXPECT_EQ(cellLevel(c.value, c.row, scale), c.level) << c.value << " " << c.row;
}

TEST(CellLevel, HalfOfTheBandDividesLowFromHigh) {
  // At scale 10, row 1 is low from 10 and high from 15. The value 165 lies above the largest,
  // because row 16 turns high only at 16.5 * 10.
  const double scale = chartScale(160);
  struct Case {
    int value, row;
    CellLevel level;
  } cases[] = {
      {9, 1, CellLevel::Empty},    {10, 1, CellLevel::Low},   {14, 1, CellLevel::Low},    {15, 1, CellLevel::High},
      {159, 16, CellLevel::Empty}, {160, 16, CellLevel::Low}, {165, 16, CellLevel::High},
  };
  for (const Case& c : cases) EXPECT_EQ(cellLevel(c.value, c.row, scale), c.level) << c.value << " " << c.row;
}

// A high cell in the top row would need 16.5 times the scale.
TEST(CellLevel, LargestValueReachesTheTopRowWithALowCell) {
  // Dividing by 16 is exact in binary floating point, so 16 times the scale gives back the largest
  // value even for 7 or 33, and the comparison needs no tolerance.
  for (int largest : {1, 2, 3, 7, 10, 16, 17, 33, 100, 255, 1000}) {
    const double scale = chartScale(largest);
    EXPECT_EQ(cellLevel(largest, 16, scale), CellLevel::Low) << largest;
    // The upper half of row 15 starts at 15.5 times the scale, below the largest value at 16
    // times.
    EXPECT_EQ(cellLevel(largest, 15, scale), CellLevel::High) << largest;
  }
}

TEST(CellLevel, NothingRecordedReachesNoRow) {
  for (int largest : {0, -1}) {
    const double scale = chartScale(largest);
    EXPECT_EQ(scale, 0.0);
    EXPECT_EQ(cellLevel(0, 1, scale), CellLevel::Empty);
    EXPECT_FALSE(reachesRow(0, 1, scale));
  }
}

TEST(ChartTitle, CentredOn79Columns) {
  // The blanks are half of what 79 columns leave, rounded down: 62 characters leave 17 and get 8,
  // 64 leave 15 and get 7.
  struct Case {
    std::size_t length;
    std::size_t blanks;
  } cases[] = {{62, 8}, {63, 8}, {64, 7}, {78, 0}, {79, 0}, {0, 39}};
  for (const Case& c : cases) {
    std::string out;
    ChartStyle style;
    // A visible marker of three characters shows that the colour text is not counted in the
    // centring.
    style.colours.highlight = "<h>";
    appendTitle(out, std::string(c.length, 'T'), style);
    EXPECT_EQ(out, "\f<h>" + std::string(c.blanks, ' ') + std::string(c.length, 'T') + "\r\n") << c.length;
  }
}

TEST(ChartFooter, OpusLinesFollowTheFooter) {
  // The footer has 18 characters with its trailing blanks, and (80 - 18) / 2 = 31. The version is
  // written out here, so a change of kVersion must be made here too.
  const std::string footer = std::string(31, ' ') + "BUSYHOUR V2.10    ";
  // QuickBbs gets no extra lines even with both texts set, while Opus gets the line end after the
  // footer even with both empty.
  struct Case {
    BbsSystem system;
    const char* wait;
    const char* command;
    std::string after;
  } cases[] = {
      {BbsSystem::QuickBbs, "W", "C", ""},     {BbsSystem::RemoteAccess, "", "", ""},
      {BbsSystem::Opus, "", "", "\r\n"},       {BbsSystem::Opus, "W", "", "\r\nW\r\n"},
      {BbsSystem::Opus, "", "C", "\r\nC\r\n"}, {BbsSystem::Opus, "W", "C", "\r\nW\r\nC\r\n"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.bbsSystem = c.system;
    settings.opusWait = c.wait;
    settings.opusCommand = c.command;
    std::string out;
    appendFooter(out, settings);
    EXPECT_EQ(out, footer + c.after) << int(c.system) << c.wait << c.command;
  }
}
