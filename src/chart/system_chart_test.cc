/*
 * Pins the system usage screen byte for byte: callers alone, mailer and callers stacked, nothing
 * recorded, and the placing of the legend. The tests draw through systemChart and compare with
 * tables of lines that screenFromLines turns into bytes, with the colour markers kept for the ANSI
 * variant and dropped for the plain one. The tables thus fix where a colour text is written as
 * well as what the screen looks like. The last test searches the screen for one line instead of
 * comparing all of it.
 */
#include "chart/system_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/screen_lines_test.h"
#include "chart/stacked_stats_test.h"

namespace {

// The settings with the title and label the chart texts take from them, as
// they come out for a header without a placeholder.
Settings chartSettings(const std::string& header) {
  // Mail is left at its default here, which the first two tests rely on for a screen without a
  // legend; tests that need the mailer part switch it on themselves.
  Settings settings;
  settings.avg = "Avg ";
  settings.header = header;
  return settings;
}

// The chart takes its title and value label from ChartTexts and not from the settings, hence the
// copy. Variant 0 goes with the expected screens without colours, 1 with those that have them.
std::string systemChart(const UsageStats& stats, int variant, const Settings& settings) {
  std::string out;
  const ChartTexts texts{{}, settings.avg, settings.header, settings.mailHeader};
  writeSystemChart(out, stats, texts, static_cast<ChartVariant>(variant), settings, ChartCells{});
  return out;
}

// Mail off, scale 2: the largest hour reaches the top row with a low cell,
// 5 fills its row 2 band to the top, 6 just enters row 3, 1 stays below row 1.
UsageStats callersOnly(int averageRow) {
  UsageStats stats;
  // At scale 2 the 17 at hour 12 is 8.5 rows high: a full cell on row 8, labelled 16, and nothing
  // on row 9. The 20 at hour 23 is exactly 10 rows high and so ends in a low cell on row 10.
  stats.totalPercent = {32, 5, 6, 1, 2, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20};
  stats.totalMax = 32;
  stats.totalAvgRow = averageRow;
  return stats;
}

// Entry i, for 1 to 16, is row 17 - i, labelled with twice its row number. With mail off one {C}
// serves a whole row, and no legend stands between the hours and the footer. The {N} before row 1
// is the extra normal colour that writeSystemChart appends ahead of the base row; the value line
// has none of its own.
const std::vector<std::string> kCallersOnly = {
    "\f{H}        Average Percentage of System Usage by Hour for the Last 30 Days",
    "{N} 32 |{C} cc                                                                     {N}",
    " 30 |{C} CC                                                                     {N}",
    " 28 |{C} CC                                                                     {N}",
    " 26 |{C} CC                                                                     {N}",
    " 24 |{C} CC                                                                     {N}",
    " 22 |{C} CC                                                                     {N}",
    " 20 |{C} CC                                                                   cc{N}",
    " 18 |{C} CC                                                                   CC{N}",
    " 16 |{C} CC                                  CC                               CC{N}",
    " 14 |{C} CC                                  CC                               CC{N}",
    " 12 |{C} CC                                  CC                               CC{N}",
    " 10 |{C} CC                                  CC                               CC{N}",
    "  8 |{C} CC                                  CC                               CC{N}",
    "  6 |{C} CC    cc                            CC                               CC{N}",
    "  4>|{C}-CC-CC-CC----------------------------CC-------------------------------CC{N}",
    "{N}  2 |{C} CC CC CC __ cc __ __ __ __ __ __ __ CC __ __ __ __ __ __ __ __ __ __ CC{N}",
    "Avg |{H} 32  5  6  1  2  0  0  0  0  0  0  0 17  0  0  0  0  0  0  0  0  0  0 20{N}",
    "----+------------------------------------------------------------------------",
    "%   | 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23",
    "                               BUSYHOUR V2.10    ",
};

// A colour marker stands where the owner of the column changes, before the blank that leads the
// cell; an empty column counts as the callers', hence the {C} after the last mailer cell of a row.
// Hour 4 has a mailer part of 2 under a total of 3: mailer cells on rows 1 and 2, then a low
// caller cell on row 3. On the average row the caller colour is written again before each mailer
// cell, even straight after a caller cell, which is why "CC{C}-" appears there.
const std::vector<std::string> kStackedPlain = {
    "\f{H}       Average Percentage of System Usage by Hour for the Last 365 Days",
    "{N} 16 |{M} mm{C}                                                                     {N}",
    " 15 |{M} MM{C}                                                                     {N}",
    " 14 |{M} MM{C}                                                                     {N}",
    " 13 |{M} MM{C}                                                                     {N}",
    " 12 |{M} MM{C}                                                                     {N}",
    " 11 |{M} MM{C}                                                                     {N}",
    " 10 |{M} MM{C} cc                                                                  {N}",
    "  9 |{M} MM{C} CC                                                                  {N}",
    "  8 |{M} MM{C} CC                                                                  {N}",
    "  7 |{M} MM{C} CC{M} mm{C}                                                               {N}",
    "  6 |{M} MM{C} CC{M} MM{C}                cc                                             {N}",
    "  5 |{M} MM{C} CC{M} MM{C} cc             CC                                             {N}",
    "  4 |{M} MM MM MM{C} CC          cc CC                                             {N}",
    "  3>|{C}-{M}MM{C}-{M}MM{C}-{M}MM{C}-CC-cc-------CC{C}-{M}MM{C}---------------------------------------------{N}",
    "  2 |{M} MM MM MM{C} CC{M} MM{C}       CC{M} MM{C}                                             {N}",
    "{N}  1 |{M} MM MM MM{C} CC{M} MM mm{C} __ CC{M} MM{C} __ __ __ __ __ __ __ __ __ __ __ __ __ __ __{N}",
    "Avg |{H} 16 10  7  5  3  1  0  4  6  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0{N}",
    "----+------------------------------------------------------------------------",
    "%   | 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23",
    "    |                M,m = Mailer       C,c = Human Caller",
    "                               BUSYHOUR V2.10    ",
};

// The layout and the colour markers match kStackedPlain; what differs is the glyphs and the
// legend, which comes from ibmDefine. On the average row a mailer bar is drawn with a glyph that
// crosses the line, while a caller bar keeps its usual block. A new glyph used here must also be
// added to the replacements in screenFromLines, or it would stay in UTF-8 and never match the
// single byte of the chart.
const std::vector<std::string> kStackedIbm = {
    "\f{H}       Average Percentage of System Usage by Hour for the Last 365 Days",
    "{N} 16 │{M} ╥╥{C}                                                                     {N}",
    " 15 │{M} ║║{C}                                                                     {N}",
    " 14 │{M} ║║{C}                                                                     {N}",
    " 13 │{M} ║║{C}                                                                     {N}",
    " 12 │{M} ║║{C}                                                                     {N}",
    " 11 │{M} ║║{C}                                                                     {N}",
    " 10 │{M} ║║{C} ▄▄                                                                  {N}",
    "  9 │{M} ║║{C} ██                                                                  {N}",
    "  8 │{M} ║║{C} ██                                                                  {N}",
    "  7 │{M} ║║{C} ██{M} ╥╥{C}                                                               {N}",
    "  6 │{M} ║║{C} ██{M} ║║{C}                ▄▄                                             {N}",
    "  5 │{M} ║║{C} ██{M} ║║{C} ▄▄             ██                                             {N}",
    "  4 │{M} ║║ ║║ ║║{C} ██          ▄▄ ██                                             {N}",
    "  3»│{C}─{M}╫╫{C}─{M}╫╫{C}─{M}╫╫{C}─██─▄▄───────██{C}─{M}╫╫{C}─────────────────────────────────────────────{N}",
    "  2 │{M} ║║ ║║ ║║{C} ██{M} ║║{C}       ██{M} ║║{C}                                             {N}",
    "{N}  1 │{M} ║║ ║║ ║║{C} ██{M} ║║ ╥╥{C} __ ██{M} ║║{C} __ __ __ __ __ __ __ __ __ __ __ __ __ __ __{N}",
    "Avg │{H} 16 10  7  5  3  1  0  4  6  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0{N}",
    "────┼────────────────────────────────────────────────────────────────────────",
    "%   │ 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23",
    "    │                ║,╥ = Mailer       █,▄ = Human Caller",
    "                               BUSYHOUR V2.10    ",
};

// The title is 79 characters long and starts at the first column, without a blank before it. The
// mailer is on, so the legend is there although no mailer cell is drawn. The empty last entry
// makes screenFromLines add a line end after "*E", as lines are joined by CR LF with none after
// the last.
const std::vector<std::string> kAllZeroOpus = {
    "\f{H}Hours of the Example BBS and its mailer, averaged over every day since it began",
    "{N}  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "  0 |{C}                                                                        {N}",
    "{N}  0 |{C} __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __ __{N}",
    "Avg |{H}  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0{N}",
    "----+------------------------------------------------------------------------",
    "%   | 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23",
    "    |                M,m = Mailer       C,c = Human Caller",
    "                               BUSYHOUR V2.10    ",
    "Please wait ...",
    "*E",
    "",
};

}  // namespace

TEST(SystemChart, DefaultsWithMailOff) {
  Settings settings = chartSettings("Average Percentage of System Usage by Hour for the Last 30 Days");
  // Average row 2 is the lowest row that can carry the mark, the last one drawn before the base
  // row.
  EXPECT_EQ(systemChart(callersOnly(2), 0, settings), screenFromLines(kCallersOnly, false));
  EXPECT_EQ(systemChart(callersOnly(2), 1, settings), screenFromLines(kCallersOnly, true));
}

TEST(SystemChart, AverageRowOfZeroOrOneMarksNoRow) {
  Settings settings = chartSettings("Average Percentage of System Usage by Hour for the Last 30 Days");
  std::vector<std::string> lines = kCallersOnly;
  // Entry 15 is row 17 - 15 = 2, marked in the shared table. Without the average it gets blanks
  // for the dashes and the plain axis cell; row 1 must not take the mark over when the average row
  // is 1.
  lines[15] = "  4 |{C} CC CC CC                            CC                               CC{N}";
  for (int averageRow : {0, 1}) {
    EXPECT_EQ(systemChart(callersOnly(averageRow), 1, settings), screenFromLines(lines, true)) << averageRow;
  }
}

TEST(SystemChart, MailOnStackedInEachCharacterSet) {
  struct Case {
    // ibmAscii decides the character set of variant 0 and ibmAnsi that of variant 1.
    bool ibmAscii, ibmAnsi;
    int variant;
    // Points at one of the shared tables, so that listing a case copies no screen.
    const std::vector<std::string>* lines;
  } cases[] = {
      {false, false, 0, &kStackedPlain}, {false, false, 1, &kStackedPlain}, {true, false, 0, &kStackedIbm},
      {true, false, 1, &kStackedPlain},  {false, true, 0, &kStackedPlain},  {false, true, 1, &kStackedIbm},
  };
  for (const Case& c : cases) {
    Settings settings = chartSettings("Average Percentage of System Usage by Hour for the Last 365 Days");
    settings.mail = true;
    settings.glyphs.ibmAscii = c.ibmAscii;
    settings.glyphs.ibmAnsi = c.ibmAnsi;
    // Colours depend on the variant and not on the character set: the plain screen has none even
    // when it is drawn with IBM glyphs.
    EXPECT_EQ(systemChart(stackedStats(), c.variant, settings), screenFromLines(*c.lines, c.variant == 1))
        << c.ibmAscii << c.ibmAnsi << c.variant;
  }
}

// Nothing recorded: empty cells only, caller columns only, zeros as values.
TEST(SystemChart, AllZeroOpusChartWithFullWidthHeader) {
  Settings settings = chartSettings("Hours of the Example BBS and its mailer, averaged over every day since it began");
  settings.mail = true;
  // This choice of system puts the wait text and the command under the footer line, each ending in
  // CR LF; in the other tables the screen stops right after the footer text.
  settings.bbsSystem = BbsSystem::Opus;
  settings.opusWait = "Please wait ...";
  settings.opusCommand = "*E";
  UsageStats stats;
  // A largest value of 0 must give labels of 0 on each row and no bars. No column is the mailer's
  // then, so the caller colour at the start of a row is the only one its cells need.
  stats.totalMax = 0;
  stats.mailerMax = 0;
  EXPECT_EQ(systemChart(stats, 0, settings), screenFromLines(kAllZeroOpus, false));
  EXPECT_EQ(systemChart(stats, 1, settings), screenFromLines(kAllZeroOpus, true));
}

TEST(SystemChart, LegendIsCentredWithAtLeastOneBlank) {
  struct Case {
    int length;
    // The blanks are (70 - length) / 2, rounded down and at least 1: 36 gives 34 / 2 = 17, 37
    // gives 33 / 2 = 16 and 67 gives 3 / 2 = 1. At 70 the sum is 0 and the minimum of one blank
    // takes over.
    int blanks;
  } cases[] = {{36, 17}, {37, 16}, {67, 1}, {68, 1}, {70, 1}};
  for (const Case& c : cases) {
    Settings settings = chartSettings("x");
    // The legend is drawn with mail on only, so without this the search below would find nothing.
    settings.mail = true;
    settings.define = std::string(static_cast<std::size_t>(c.length), 'L');
    // The line ends on both sides tie the match to a whole line, so a blank too many or too few,
    // or text after the legend, is noticed. The axis cell is right aligned in five columns, which
    // gives the four blanks before the bar.
    std::string legendLine =
        "\r\n    |" + std::string(static_cast<std::size_t>(c.blanks), ' ') + settings.define + "\r\n";
    // The plain variant is searched because it has no colour texts, and with the default
    // characters its legend comes from define and not from ibmDefine.
    EXPECT_NE(systemChart(stackedStats(), 0, settings).find(legendLine), std::string::npos) << c.length;
  }
}
