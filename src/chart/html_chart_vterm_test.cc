// The web page shows what a terminal shows: every character of the ANSI
// screen, as the page reads it, holds the glyph and the colours that libvterm
// gives the same cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "chart/html_chart.h"
#include "chart/stacked_stats_test.h"
#include "chart/system_chart.h"
#include "chart/vterm_terminal_test.h"

namespace {

std::uint32_t codePoint(std::string_view utf8) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[i])); };
  if (utf8.size() == 1) return byte(0);
  if (utf8.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// libvterm numbers colours as ANSI does; the page as the PC does.
int pcColour(const VTermColor& colour, int whenDefault) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return whenDefault;
  static const int kPcFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int index = colour.indexed.idx;
  return (index & 8) | kPcFromAnsi[index & 7];
}

}  // namespace

TEST(HtmlChartOnATerminal, EveryCellHoldsTheGlyphAndColoursATerminalShows) {
  Settings settings;
  settings.mail = true;
  settings.glyphs.ibmAnsi = true;
  settings.colours.normal = "\x1b[0;36;44m";
  settings.colours.callerBars = "\x1b[1;31m";
  settings.colours.mailerBars = "\x1b[0;32m";
  ChartTexts texts;
  texts.avg = "Avg ";
  texts.header = "Busy <&> Hours";
  const UsageStats stats = stackedStats();
  std::string screen;
  writeSystemChart(screen, stats, texts, ChartVariant::Ansi, settings, ChartCells{});

  Terminal terminal;
  terminal.write(utf8FromCp437(screen));
  std::vector<ShownLine> lines = shownScreen(screen);
  ASSERT_EQ(lines.size(), 22u);
  int colours[16] = {};
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (std::size_t column = 0; column < lines[line].size(); ++column) {
      const ShownCell& shown = lines[line][column];
      // The form feed moves the terminal down one line.
      VTermScreenCell cell = terminal.cell(int(line) + 1, int(column));
      std::uint32_t glyph = codePoint(platform::cp437ToUtf8(static_cast<unsigned char>(shown.glyph)));
      EXPECT_EQ(cell.chars[0] == 0 ? U' ' : cell.chars[0], glyph) << line << "," << column;
      EXPECT_EQ(pcColour(cell.fg, 7), shown.foreground) << line << "," << column;
      EXPECT_EQ(pcColour(cell.bg, 0), shown.background) << line << "," << column;
      ++colours[shown.foreground];
    }
  }
  // Every colour of the chart was met: high, norm, caller, mailer.
  for (int colour : {14, 3, 12, 2}) EXPECT_GT(colours[colour], 0) << colour;
}
