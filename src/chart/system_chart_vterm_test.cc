// The ANSI screen as a terminal emulator shows it: libvterm renders the
// chart, converted from code page 437 to UTF-8 as a BBS terminal would show
// it, and chosen cells must hold the right glyph in the right colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "chart/stacked_stats_test.h"
#include "chart/system_chart.h"
#include "chart/vterm_terminal_test.h"

namespace {

// Colours as ANSI numbers them, bright ones 8 to 15.
constexpr int kCyan = 6;          // norm, ESC [0;36m
constexpr int kGrey = 7;          // mailer, ESC [0;37m
constexpr int kYellow = 11;       // high, ESC [1;33m
constexpr int kBrightWhite = 15;  // caller, ESC [1;37m

}  // namespace

TEST(SystemChartOnATerminal, StackedIbmScreenShowsItsGlyphsInTheirColours) {
  Settings settings;
  settings.mail = true;
  settings.glyphs.ibmAnsi = true;
  ChartTexts texts;
  texts.avg = "Avg ";
  texts.header = "Average Percentage of System Usage by Hour for the Last 365 Days";
  const UsageStats stats = stackedStats();
  std::string screen;
  writeSystemChart(screen, stats, texts, ChartVariant::Ansi, settings, ChartCells{});

  Terminal terminal;
  terminal.write(utf8FromCp437(screen));

  // The form feed moves down one line, so chart row r stands on screen row
  // 18 - r (0-based), the value line on 18, the legend on 21.
  struct Case {
    int row, column;
    std::uint32_t glyph;
    int colour;
  } cases[] = {
      {1, 7, U'A', kYellow},             // the title, after 7 blanks
      {2, 2, U'6', kCyan},               // label 16
      {2, 4, U'\u2502', kCyan},          // the axis
      {2, 6, U'\u2565', kGrey},          // hour 0 reaches the top row, low
      {8, 6, U'\u2551', kGrey},          // hour 0's mailer part, row 10
      {8, 9, U'\u2584', kBrightWhite},   // hour 1's caller part ends low in row 10
      {15, 3, U'\u00BB', kCyan},         // the average mark on row 3
      {15, 5, U'\u2500', kBrightWhite},  // the separator in the caller colour
      {15, 6, U'\u256B', kGrey},         // a mailer cell of the average row
      {15, 15, U'\u2588', kBrightWhite},
      {15, 33, U'\u2500', kBrightWhite},  // an empty cell of the average row
      {17, 21, U'\u2565', kGrey},         // hour 5 in the base row: mailer, low
      {17, 24, U'_', kBrightWhite},       // hour 6: nothing
      {18, 6, U'1', kYellow},             // the value 16 of hour 0
      {18, 4, U'\u2502', kCyan},
      {19, 4, U'\u253C', kCyan},
      {21, 21, U'\u2551', kCyan},  // the legend
      {22, 31, U'B', kCyan},       // the footer
  };
  for (const Case& c : cases) {
    VTermScreenCell cell = terminal.cell(c.row, c.column);
    EXPECT_EQ(cell.chars[0], c.glyph) << c.row << "," << c.column;
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg)) << c.row << "," << c.column;
    EXPECT_EQ(cell.fg.indexed.idx, c.colour) << c.row << "," << c.column;
  }
}
