// What the system and mailer chart screens have in common: the colour texts
// and character set of a variant, the scale and level rule, the row labels,
// and the lines from the values down to the footer.
#pragma once

#include <string>
#include <string_view>

#include "base/hour_table.h"
#include "chart/chart_cells.h"
#include "chart/chart_variant.h"
#include "config/settings.h"

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr int kChartRows = 16;

struct ChartStyle {
  CharSet set = CharSet::Plain;
  char separator = '-';  // between the columns of the average row
  // The plain variant carries no colour texts at all.
  Settings::Colours colours{{}, {}, {}, {}};
};

// Variant 0 is the plain screen, 1 the ANSI screen.
[[nodiscard]] ChartStyle chartStyle(ChartVariant variant, const Settings& settings);

// The value one row stands for: a sixteenth of the chart's largest value.
// A chart with nothing recorded (largest value 0, or -1 when the figures were
// never made) has scale 0, and at scale 0 nothing reaches any row.
[[nodiscard]] double chartScale(int largest);

// Whether a bar of `value` reaches row `row` at all.
[[nodiscard]] bool reachesRow(int value, int row, double scale);
// High in the upper half of the row's band and above, low in its lower half.
[[nodiscard]] CellLevel cellLevel(int value, int row, double scale);

// The title centred on 79 columns in the high colour, after the form feed.
void appendTitle(std::string& out, std::string_view header, const ChartStyle& style);
// The row's label and the axis cell given.
void appendRowStart(std::string& out, int row, double scale, std::string_view axisCell);
// The average label, the axis bar, and the percentage of every hour.
void appendValueLine(std::string& out, std::string_view avg, const HourTable& values, const ChartStyle& style,
                     const ChartCells& cells);
// The axis line and the hour line.
void appendScaleLines(std::string& out, const ChartStyle& style, const ChartCells& cells);
// The footer, without a line end, and on OPUS the lines after it.
void appendFooter(std::string& out, const Settings& settings);
