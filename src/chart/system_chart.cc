/*
 * Draws the system usage screen: one column per hour, with the mailer's part at the foot and the
 * callers' part stacked on it up to the total. writeSystemChart settles style and scale once,
 * keeps them in a SystemChart and appends the screen from title to footer, so the order of its
 * calls is the layout.
 */
#include "chart/system_chart.h"

#include <algorithm>

#include "base/text.h"
#include "chart/chart_screen.h"

namespace {

// The colour last written within a row; None at its start forces a colour text before the first
// cell.
enum class Colour { None, Caller, Mailer };

// Holds references, so it must not outlive the arguments of writeSystemChart.
struct SystemChart {
  const UsageStats& stats;
  const Settings& settings;
  const ChartCells& cells;
  ChartStyle style;
  double scale;

  // A column is the mailer's as long as the mailer part alone reaches the
  // row; above that the callers' cells stack on it up to the total.
  bool mailerColumn(int hour, int row) const {
    return settings.mail && reachesRow(stats.mailerPercent[hour], row, scale);
  }

  // The cell's level comes from the total even in a mailer column: 4 of 10 shows a full mailer
  // cell on row 4 at scale 1, not a low one.
  void appendColumns(std::string& out, RowKind kind, int row) const {
    Colour last = Colour::None;
    for (int hour = 0; hour < 24; ++hour) {
      bool mailer = mailerColumn(hour, row);
      CellPart part = mailer ? CellPart::Mailer : CellPart::Caller;
      if (kind == RowKind::Average) {
        // The separator stands in the caller colour even before a mailer
        // cell, so the line reads as one across the bars.
        if (mailer || last != Colour::Caller) out += style.colours.callerBars;
        out += style.separator;
        if (mailer) out += style.colours.mailerBars;
      } else {
        Colour wanted = mailer ? Colour::Mailer : Colour::Caller;
        if (last != wanted) out += mailer ? style.colours.mailerBars : style.colours.callerBars;
        out += ' ';
      }
      last = mailer ? Colour::Mailer : Colour::Caller;
      out += cells.bar(kind, part, cellLevel(stats.totalPercent[hour], row, scale), style.set);
    }
    out += style.colours.normal;
    out += kLineEnd;
  }

  void appendLegend(std::string& out) const {
    // The cast to int lets a legend longer than 70 give a negative width, which max raises to one
    // blank.
    const std::string& legend = style.set == CharSet::Ibm ? settings.ibmDefine : settings.define;
    out += rightAligned(cells.axisCell(style.set), 5);
    out += replicate(' ', std::max(1, (70 - static_cast<int>(legend.size())) / 2));
    out += legend;
    out += kLineEnd;
  }
};

}  // namespace

void writeSystemChart(std::string& out, const UsageStats& stats, const ChartTexts& texts, ChartVariant variant,
                      const Settings& settings, const ChartCells& cells) {
  const SystemChart chart{stats, settings, cells, chartStyle(variant, settings), chartScale(stats.totalMax)};
  const ChartStyle& style = chart.style;
  appendTitle(out, texts.header, style);
  out += style.colours.normal;
  // Row 1 is drawn apart, so an average row of 0 or 1 marks nothing.
  for (int row = kChartRows; row >= 2; --row) {
    bool average = row == stats.totalAvgRow;
    appendRowStart(out, row, chart.scale, average ? cells.averageAxisCell(style.set) : cells.axisCell(style.set));
    chart.appendColumns(out, average ? RowKind::Average : RowKind::Normal, row);
  }
  out += style.colours.normal;
  appendRowStart(out, 1, chart.scale, cells.axisCell(style.set));
  chart.appendColumns(out, RowKind::Base, 1);
  appendValueLine(out, texts.avg, stats.totalPercent, style, cells);
  appendScaleLines(out, style, cells);
  if (settings.mail) chart.appendLegend(out);
  appendFooter(out, settings);
}
