/*
 * Pins the mailer chart screen byte for byte, in the plain and the ANSI variant. Each test builds
 * settings with chartSettings and figures with mailerHours (or a bare UsageStats), draws them
 * through mailerChart and compares the string with a table of lines that screenFromLines turns
 * into bytes. The same table serves both variants, because screenFromLines drops the colour
 * markers when its second argument is false. A changed blank, colour text or line end therefore
 * fails a test even where the picture would look the same.
 */
#include "chart/mailer_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/screen_lines_test.h"

namespace {

// The settings with the title and label the chart texts take from them, as
// they come out for a header without a placeholder.
Settings chartSettings(const std::string& mailHeader) {
  // The body of writeMailerChart tests neither mail nor mailChart; it draws whatever figures it is
  // given. They are set here so that the settings agree with a system that has a mailer.
  Settings settings;
  settings.mail = true;
  settings.mailChart = true;
  settings.avg = "Avg ";
  settings.mailHeader = mailHeader;
  return settings;
}

// Variant 0 is compared with the screens without colours and 1 with those that have them; the cast
// turns the number into a ChartVariant. The title and the value label reach the chart through
// ChartTexts, so they are copied out of the settings by hand, in the member order of that struct.
std::string mailerChart(const UsageStats& stats, int variant, const Settings& settings) {
  std::string out;
  const ChartTexts texts{{}, settings.avg, settings.header, settings.mailHeader};
  writeMailerChart(out, stats, texts, static_cast<ChartVariant>(variant), settings, ChartCells{});
  return out;
}

// Scale 0.5, so that labels round half away and a value x fills rows 1 to
// 2x - 1 and shows a low cell in row 2x. The total must play no part.
UsageStats mailerHours(int averageRow) {
  UsageStats stats;
  // The index is the hour. At scale 0.5 the 5 at hour 20 fills rows 1 to 9 and ends in a low cell
  // on row 10, and the 1 at hour 1 fills row 1 and ends in a low cell on row 2.
  stats.mailerPercent = {8, 1, 3, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  // The chart has 16 rows, so a largest value of 8 gives the scale 8 / 16 = 0.5.
  stats.mailerMax = 8;
  stats.mailerAvgRow = averageRow;
  // The totals are chosen to show up if they were used by mistake: 40 would give a scale of 2.5
  // and other labels, and the average mark would move to row 7.
  stats.totalPercent.fill(40);
  stats.totalMax = 40;
  stats.totalAvgRow = 7;
  return stats;
}

// Entry 0 is the title and entry i, for 1 to 16, is row 17 - i; the values, the rule, the hours
// and the footer follow. Labels come in pairs because row * 0.5 is rounded: row 16 gives 8 and row
// 15 gives 7.5, shown as 8 too. The extra {N} before "Avg" is the normal colour that
// writeMailerChart appends after the base row, on top of the one that ends each row. The blanks
// after the footer text count as well.
const std::vector<std::string> kMailerCells = {
    "\f{H}        Average Percentage of Mailer Usage by Hour for the Last 45 Days",
    "{N}  8 |{M} mm                                                                     {N}",
    "  8 |{M} MM                                                                     {N}",
    "  7 |{M} MM                                                                     {N}",
    "  7 |{M} MM                                                                     {N}",
    "  6 |{M} MM                                                                     {N}",
    "  6 |{M} MM                                                                     {N}",
    "  5 |{M} MM                                                          mm         {N}",
    "  5 |{M} MM                                                          MM         {N}",
    "  4 |{M} MM                                                          MM         {N}",
    "  4 |{M} MM                                                          MM         {N}",
    "  3 |{M} MM    mm                                                    MM         {N}",
    "  3 |{M} MM    MM                                                    MM         {N}",
    "  2 |{M} MM    MM       mm                                           MM         {N}",
    "  2>|{M}-MM----MM-------MM-------------------------------------------MM---------{N}",
    "  1 |{M} MM mm MM       MM                                           MM         {N}",
    "  1 |{M} MM MM MM __ __ MM __ __ __ __ __ __ __ __ __ __ __ __ __ __ MM __ __ __{N}",
    "{N}Avg |{H}  8  1  3  0  0  2  0  0  0  0  0  0  0  0  0  0  0  0  0  0  5  0  0  0{N}",
    "----+------------------------------------------------------------------------",
    "%   | 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23",
    "                               BUSYHOUR V2.10    ",
};

// The same figures and the same {M} colour as in kMailerCells, but with the callers' block glyphs
// for the bars and line glyphs for the axis, the mark and the rule. Empty cells of the base row
// stay "__". Each glyph stands for a single byte that screenFromLines puts in its place.
const std::vector<std::string> kIbmCallerCells = {
    "\f{H}        Average Percentage of Mailer Usage by Hour for the Last 45 Days",
    "{N}  8 │{M} ▄▄                                                                     {N}",
    "  8 │{M} ██                                                                     {N}",
    "  7 │{M} ██                                                                     {N}",
    "  7 │{M} ██                                                                     {N}",
    "  6 │{M} ██                                                                     {N}",
    "  6 │{M} ██                                                                     {N}",
    "  5 │{M} ██                                                          ▄▄         {N}",
    "  5 │{M} ██                                                          ██         {N}",
    "  4 │{M} ██                                                          ██         {N}",
    "  4 │{M} ██                                                          ██         {N}",
    "  3 │{M} ██    ▄▄                                                    ██         {N}",
    "  3 │{M} ██    ██                                                    ██         {N}",
    "  2 │{M} ██    ██       ▄▄                                           ██         {N}",
    "  2»│{M}─██────██───────██───────────────────────────────────────────██─────────{N}",
    "  1 │{M} ██ ▄▄ ██       ██                                           ██         {N}",
    "  1 │{M} ██ ██ ██ __ __ ██ __ __ __ __ __ __ __ __ __ __ __ __ __ __ ██ __ __ __{N}",
    "{N}Avg │{H}  8  1  3  0  0  2  0  0  0  0  0  0  0  0  0  0  0  0  0  0  5  0  0  0{N}",
    "────┼────────────────────────────────────────────────────────────────────────",
    "%   │ 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23",
    "                               BUSYHOUR V2.10    ",
};

// With no positive largest value each label is 0, no bar is drawn and no row carries the average
// mark. The base row still shows "__" for the 24 hours, and the value line shows zeros.
const std::vector<std::string> kNothingRecorded = {
    "\f{H}                               - not available -",
    "{N}  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M}                                                                        {N}",
    "  0 |{M} __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __{N}",
    "{N}Avg |{H}  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0{N}",
    "----+------------------------------------------------------------------------",
    "%   | 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23",
    "                               BUSYHOUR V2.10    ",
};

}  // namespace

// Average row 3 is entry 14 of the table, where the separator replaces the blank before each cell
// and the empty cells are drawn as dashes too.
TEST(MailerChart, DefaultsDrawTheMailerCellsInTheMailerColour) {
  Settings settings = chartSettings("Average Percentage of Mailer Usage by Hour for the Last 45 Days");
  EXPECT_EQ(mailerChart(mailerHours(3), 0, settings), screenFromLines(kMailerCells, false));
  EXPECT_EQ(mailerChart(mailerHours(3), 1, settings), screenFromLines(kMailerCells, true));
}

// The average is looked for on rows 16 down to 2, and row 1 is drawn apart as the base row. An
// average row of 0 or 1 thus matches nothing, and the base row must keep its plain axis cell.
TEST(MailerChart, AverageRowOfZeroOrOneMarksNoRow) {
  Settings settings = chartSettings("Average Percentage of Mailer Usage by Hour for the Last 45 Days");
  std::vector<std::string> lines = kMailerCells;
  // Entry 14 is row 17 - 14 = 3, the row marked in the shared table; here it loses its mark and
  // its dashes, and the other lines stay as they are.
  lines[14] = "  2 |{M} MM    MM       MM                                           MM         {N}";
  for (int averageRow : {0, 1}) {
    EXPECT_EQ(mailerChart(mailerHours(averageRow), 1, settings), screenFromLines(lines, true)) << averageRow;
  }
}

// MAILCHAR changes the ANSI screen only; the plain one keeps the mailer cells.
TEST(MailerChart, MailCharDrawsTheAnsiScreenWithTheCallerCells) {
  Settings settings = chartSettings("Average Percentage of Mailer Usage by Hour for the Last 45 Days");
  settings.glyphs.mailChartCallerCells = true;
  // The IBM set is switched on for the ANSI screen alone, so the plain screen must come out
  // exactly as with the defaults although both settings are on.
  settings.glyphs.ibmAnsi = true;
  EXPECT_EQ(mailerChart(mailerHours(3), 0, settings), screenFromLines(kMailerCells, false));
  EXPECT_EQ(mailerChart(mailerHours(3), 1, settings), screenFromLines(kIbmCallerCells, true));
}

// With mail off the figures were never made (largest -1); drawn as zeros.
TEST(MailerChart, NothingRecordedDrawsAnEmptyChart) {
  // The mail switch goes with the value: off for -1 and on for 0. Both must give the same screen,
  // so a negative largest value must not lead to negative labels.
  for (int largest : {-1, 0}) {
    Settings settings = chartSettings("- not available -");
    settings.mail = largest == 0;
    UsageStats stats;
    stats.mailerMax = static_cast<std::int16_t>(largest);
    EXPECT_EQ(mailerChart(stats, 1, settings), screenFromLines(kNothingRecorded, true)) << largest;
  }
}
