#include "chart/mailer_chart.h"

#include "chart/chart_screen.h"

namespace {

// One row in the mailer colour from its first column to its last.
void appendRow(std::string& out, RowKind kind, int row, const UsageStats& stats, CellPart part, double scale,
               const ChartStyle& style, const ChartCells& cells) {
  out += style.colours.mailerBars;
  for (int hour = 0; hour < 24; ++hour) {
    out += kind == RowKind::Average ? style.separator : ' ';
    out += cells.bar(kind, part, cellLevel(stats.mailerPercent[hour], row, scale), style.set);
  }
  out += style.colours.normal;
  out += kLineEnd;
}

}  // namespace

void writeMailerChart(std::string& out, const UsageStats& stats, const ChartTexts& texts, ChartVariant variant,
                      const Settings& settings, const ChartCells& cells) {
  const ChartStyle style = chartStyle(variant, settings);
  const double scale = chartScale(stats.mailerMax);
  // MAILCHAR draws the mailer's bars with the caller cells, on the ANSI
  // screen only, where the colour still tells them apart.
  const CellPart part =
      settings.glyphs.mailChartCallerCells && variant == ChartVariant::Ansi ? CellPart::Caller : CellPart::Mailer;
  appendTitle(out, texts.mailHeader, style);
  out += style.colours.normal;
  for (int row = kChartRows; row >= 2; --row) {
    bool average = row == stats.mailerAvgRow;
    appendRowStart(out, row, scale, average ? cells.averageAxisCell(style.set) : cells.axisCell(style.set));
    appendRow(out, average ? RowKind::Average : RowKind::Normal, row, stats, part, scale, style, cells);
  }
  appendRowStart(out, 1, scale, cells.axisCell(style.set));
  appendRow(out, RowKind::Base, 1, stats, part, scale, style, cells);
  out += style.colours.normal;
  appendValueLine(out, texts.avg, stats.mailerPercent, style, cells);
  appendScaleLines(out, style, cells);
  appendFooter(out, settings);
}
