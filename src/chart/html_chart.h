// A chart as a web page: the ANSI screen drawn as a caller's terminal shows
// it, in a monospace block with the 16 PC colours, and its title and figures
// as a table that a screen reader reads in its place. The page stands alone
// (no script, no file or font from elsewhere) and is UTF-8, as the web wants,
// where every other file the program writes is code page 437.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hour_table.h"
#include "platform/clock.h"

// One character of the screen as shown: its code page 437 byte and its
// colours as the PC numbers them (0 black ... 7 light grey, 8 to 15 the
// bright ones).
struct ShownCell {
  char glyph = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;

  bool operator==(const ShownCell&) const = default;
};

using ShownLine = std::vector<ShownCell>;

// What a terminal shows of `screen`, line by line: the colour sequences
// (ESC "[" ... "m") act as ANSI.SYS has them, starting from light grey on
// black; other escape sequences and the form feed show nothing; CR LF ends a
// line (no line is wrapped); every other byte is a glyph.
[[nodiscard]] std::vector<ShownLine> shownScreen(std::string_view screen);

// The colours of the page, indexed by PC colour number: those of the VGA
// text mode.
inline constexpr std::array<std::string_view, 16> kPcPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// One column of the page's table of figures, the hours 00 to 23 being the
// first.
struct HtmlFigures {
  std::string_view heading;
  const HourTable* values;
};

struct HtmlChart {
  std::string_view ansiScreen;  // the chart's .ANS screen, byte for byte
  std::string_view title;       // code page 437, as the screen shows it
  std::string_view systemName;  // code page 437; may be empty
  std::vector<HtmlFigures> figures;
  platform::Date made;
};

[[nodiscard]] std::string htmlChartPage(const HtmlChart& chart);

// `cp437` in UTF-8 for HTML text: "&", "<" and ">" written as references,
// escape sequences left out as the screen leaves them out.
[[nodiscard]] std::string htmlText(std::string_view cp437);

// The lines of `screen` as the page's block holds them: each run of one
// colour in a span of classes "fN" (foreground) and, off black, "bN".
[[nodiscard]] std::string htmlScreen(std::string_view screen);
