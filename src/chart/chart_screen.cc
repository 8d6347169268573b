/*
 * Holds the arithmetic of the bars and the lines that the text chart screens share. chartStyle
 * picks the character set and the colour texts, and the append functions add to the end of the
 * string given, so the caller's order of calls is the order on the screen. The scale from
 * chartScale must be the same one for the row labels and the cells, or the bars no longer match
 * their labels.
 */
#include "chart/chart_screen.h"

#include "base/text.h"
#include "base/version.h"
#include "config/system_kinds.h"

namespace {

constexpr char kFormFeed = 12;
constexpr int kTitleWidth = 79;
constexpr int kScreenWidth = 80;
constexpr int kLabelWidth = 3;
constexpr int kAxisFill = 72;
constexpr std::string_view kHourScale = " 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23";

}  // namespace

ChartStyle chartStyle(ChartVariant variant, const Settings& settings) {
  ChartStyle style;
  bool ibm = variant == ChartVariant::Plain ? settings.glyphs.ibmAscii : settings.glyphs.ibmAnsi;
  style.set = ibm ? CharSet::Ibm : CharSet::Plain;
  style.separator = ibm ? settings.glyphs.ibmCharMdl : settings.glyphs.ascCharMdl;
  // The plain style keeps empty colour texts, so the append functions can add them without asking
  // for the variant.
  if (variant != ChartVariant::Plain) {
    style.colours = settings.colours;
  }
  return style;
}

double chartScale(int largest) { return largest > 0 ? largest / double(kChartRows) : 0.0; }

// Without the test of the scale, a value of 0 would satisfy 0 >= row * 0 and fill an empty chart.
bool reachesRow(int value, int row, double scale) { return scale > 0 && value >= row * scale; }

CellLevel cellLevel(int value, int row, double scale) {
  if (!reachesRow(value, row, scale)) return CellLevel::Empty;
  // At scale 4, row 5 starts at 20 and its upper half at 22, so 21 gives Low and 22 gives High.
  return value >= (row + 0.5) * scale ? CellLevel::High : CellLevel::Low;
}

void appendTitle(std::string& out, std::string_view header, const ChartStyle& style) {
  out += kFormFeed;
  out += style.colours.highlight;
  out += replicate(' ', (kTitleWidth - static_cast<int>(header.size())) / 2);
  out += header;
  out += kLineEnd;
}

void appendRowStart(std::string& out, int row, double scale, std::string_view axisCell) {
  // Only the label is rounded. With a largest value of 10 the scale is 0.625, so rows 1 and 2
  // stand for 0.625 and 1.25 and both read 1.
  out += rightAligned(roundHalfAway(row * scale), kLabelWidth);
  out += axisCell;
}

void appendValueLine(std::string& out, std::string_view avg, const HourTable& values, const ChartStyle& style,
                     const ChartCells& cells) {
  out += avg;
  out += cells.axisCell(style.set)[1];
  out += style.colours.highlight;
  for (std::uint16_t value : values) out += rightAligned(value, kLabelWidth);
  out += style.colours.normal;
  out += kLineEnd;
}

void appendScaleLines(std::string& out, const ChartStyle& style, const ChartCells& cells) {
  bool ibm = style.set == CharSet::Ibm;
  char line = ibm ? '\xC4' : '-';
  // 4 + 1 + 72 makes 77 columns and puts the cross in column 5, under the bar that follows the
  // four-character average label.
  out += replicate(line, 4);
  out += ibm ? '\xC5' : '+';
  out += replicate(line, kAxisFill);
  out += kLineEnd;
  out += '%';
  out += rightAligned(cells.axisCell(style.set), 4);
  out += kHourScale;
  out += kLineEnd;
}

void appendFooter(std::string& out, const Settings& settings) {
  const std::string footer = std::string("BUSYHOUR V") + kVersion + "    ";
  // The four trailing blanks count in the centring, so the visible text stands two columns left of
  // the middle.
  out += replicate(' ', (kScreenWidth - static_cast<int>(footer.size())) / 2);
  out += footer;
  if (!bbsKind(settings.bbsSystem).ownActivityLog) return;
  out += kLineEnd;
  for (const std::string* line : {&settings.opusWait, &settings.opusCommand}) {
    if (line->empty()) continue;
    out += *line;
    out += kLineEnd;
  }
}
