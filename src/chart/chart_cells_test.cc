/*
 * Compares the cell table with literal cells, first as constructed and then as built from
 * settings. builtFrom() makes both calls a table needs to follow its settings, and
 * expectDefaultTable() goes through all the bar and axis cells. The later tests change a character
 * or two and look both at cells that must follow and at cells that must not.
 */
#include "chart/chart_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RowCells {
  RowKind kind;
  CellPart part;
  // The position in each array is the value of the CellLevel, so the strings must keep this order.
  const char* plain[3];  // empty, low, high
  const char* ibm[3];
};

// Six pairs of row kind and part, with three levels and two sets, make 36 cells. Base differs from
// Normal only in its empty cells; Average also differs in the high mailer cell of the IBM set, D7
// instead of BA.
const RowCells kDefaultTable[] = {
    {RowKind::Normal, CellPart::Caller, {"  ", "cc", "CC"}, {"  ", "\xDC\xDC", "\xDB\xDB"}},
    {RowKind::Normal, CellPart::Mailer, {"  ", "mm", "MM"}, {"  ", "\xD2\xD2", "\xBA\xBA"}},
    {RowKind::Base, CellPart::Caller, {"__", "cc", "CC"}, {"__", "\xDC\xDC", "\xDB\xDB"}},
    {RowKind::Base, CellPart::Mailer, {"__", "mm", "MM"}, {"__", "\xD2\xD2", "\xBA\xBA"}},
    {RowKind::Average, CellPart::Caller, {"--", "cc", "CC"}, {"\xC4\xC4", "\xDC\xDC", "\xDB\xDB"}},
    {RowKind::Average, CellPart::Mailer, {"--", "mm", "MM"}, {"\xC4\xC4", "\xD2\xD2", "\xD7\xD7"}},
};

void expectDefaultTable(const ChartCells& cells) {
  const CellLevel levels[] = {CellLevel::Empty, CellLevel::Low, CellLevel::High};
  for (const RowCells& row : kDefaultTable) {
    for (int level = 0; level < 3; ++level) {
      // EXPECT_EQ carries on after a failure, so the three digits name the cell: 201 is Average,
      // Caller, Low.
      EXPECT_EQ(cells.bar(row.kind, row.part, levels[level], CharSet::Plain), row.plain[level])
          << int(row.kind) << int(row.part) << level;
      EXPECT_EQ(cells.bar(row.kind, row.part, levels[level], CharSet::Ibm), row.ibm[level])
          << int(row.kind) << int(row.part) << level;
    }
  }
  EXPECT_EQ(cells.axisCell(CharSet::Plain), " |");
  EXPECT_EQ(cells.axisCell(CharSet::Ibm), " \xB3");
  EXPECT_EQ(cells.averageAxisCell(CharSet::Plain), ">|");
  EXPECT_EQ(cells.averageAxisCell(CharSet::Ibm), "\xAF\xB3");
}

ChartCells builtFrom(const Settings& settings) {
  ChartCells cells;
  rebuildAverageAxisCells(cells, settings);
  buildChartCells(cells, settings);
  return cells;
}

}  // namespace

TEST(ChartCells, StartsWithTheDefaultTable) { expectDefaultTable(ChartCells{}); }

// The constructor already gives these cells, so this shows that a rebuild from defaults changes
// nothing; that settings are used at all is left to the tests below.
TEST(ChartCells, DefaultSettingsBuildTheDefaultTable) { expectDefaultTable(builtFrom(Settings{})); }

TEST(ChartCells, ChartCharactersFillTheirCells) {
  using enum RowKind;
  using enum CellPart;
  using enum CellLevel;
  using enum CharSet;
  // Each case changes one character and looks at one cell, which may be one that has to stay: with
  // ibmCharCaLo at B0 the average row shows B0 B0, while the normal and base rows keep DC DC.
  struct Case {
    // A lambda without captures converts to this pointer, so the change can stand in the table.
    void (*change)(Settings&);
    RowKind kind;
    CellPart part;
    CellLevel level;
    CharSet set;
    const char* cell;
  } cases[] = {
      // The plain set has one character per part and level for every row kind.
      {[](Settings& s) { s.glyphs.ascCharCLo = 'x'; }, Normal, Caller, Low, Plain, "xx"},
      {[](Settings& s) { s.glyphs.ascCharCLo = 'x'; }, Base, Caller, Low, Plain, "xx"},
      {[](Settings& s) { s.glyphs.ascCharCLo = 'x'; }, Average, Caller, Low, Plain, "xx"},
      {[](Settings& s) { s.glyphs.ascCharMHi = 'W'; }, Base, Mailer, High, Plain, "WW"},
      {[](Settings& s) { s.glyphs.ascCharMHi = 'W'; }, Average, Mailer, High, Plain, "WW"},
      // The IBM set has characters of its own for the average row.
      {[](Settings& s) { s.glyphs.ibmCharCaLo = '\xB0'; }, Average, Caller, Low, Ibm, "\xB0\xB0"},
      {[](Settings& s) { s.glyphs.ibmCharCaLo = '\xB0'; }, Normal, Caller, Low, Ibm, "\xDC\xDC"},
      {[](Settings& s) { s.glyphs.ibmCharCaLo = '\xB0'; }, Base, Caller, Low, Ibm, "\xDC\xDC"},
      {[](Settings& s) { s.glyphs.ibmCharMHi = '\xB1'; }, Base, Mailer, High, Ibm, "\xB1\xB1"},
      {[](Settings& s) { s.glyphs.ibmCharMHi = '\xB1'; }, Average, Mailer, High, Ibm, "\xD7\xD7"},
      {[](Settings& s) { s.glyphs.ibmCharMaLo = '\xB2'; }, Average, Mailer, Low, Ibm, "\xB2\xB2"},
      // The empty cells are fixed.
      {[](Settings& s) { s.glyphs.ascCharMdl = '='; }, Average, Caller, Empty, Plain, "--"},
      {[](Settings& s) { s.glyphs.ibmCharMdl = '\xCD'; }, Average, Mailer, Empty, Ibm, "\xC4\xC4"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that one case's change does not reach the next.
    Settings settings;
    c.change(settings);
    EXPECT_EQ(builtFrom(settings).bar(c.kind, c.part, c.level, c.set), c.cell) << c.cell;
  }
}

TEST(ChartCells, AverageAxisCellsTakeTheAverageCharacters) {
  Settings settings;
  settings.glyphs.ascCharAvg = '*';
  settings.glyphs.ibmCharAvg = '\x10';
  ChartCells cells = builtFrom(settings);
  EXPECT_EQ(cells.averageAxisCell(CharSet::Plain), "*|");
  EXPECT_EQ(cells.averageAxisCell(CharSet::Ibm), "\x10\xB3");
  // The bar and the plain axis cells have no setting, so they stay as constructed.
  EXPECT_EQ(cells.axisCell(CharSet::Plain), " |");
  EXPECT_EQ(cells.axisCell(CharSet::Ibm), " \xB3");
}
