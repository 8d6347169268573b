/*
 * Fills and looks up the table of two-character cells that chart rows are made of. The constructor
 * sets the axis and the empty cells, which nothing here writes again, and fills the rest from
 * default settings. buildChartCells() and rebuildAverageAxisCells() each overwrite their own part
 * from the settings given, so a change of settings shows in full only after both calls.
 */
#include "chart/chart_cells.h"

namespace {

// The order of the enumerators is the layout of the table: Low is 1 and Ibm is 1, so reordering an
// enum moves its cells.
constexpr std::size_t index(auto value) { return static_cast<std::size_t>(value); }

std::string twice(char ch) { return std::string(2, ch); }

// The low and high cells of one row kind and part, in both character sets.
void fill(ChartCells& cells, RowKind kind, CellPart part, char plainLow, char plainHigh, char ibmLow, char ibmHigh) {
  cells.bar(kind, part, CellLevel::Low, CharSet::Plain) = twice(plainLow);
  cells.bar(kind, part, CellLevel::High, CharSet::Plain) = twice(plainHigh);
  cells.bar(kind, part, CellLevel::Low, CharSet::Ibm) = twice(ibmLow);
  cells.bar(kind, part, CellLevel::High, CharSet::Ibm) = twice(ibmHigh);
}

// The base row shares the filled cells of the normal rows; only its empty
// cells differ.
void copyFilledToBase(ChartCells& cells, CellPart part) {
  // Reads the normal row's cells, so fill() must have run for that row and this part first;
  // otherwise the base row would keep older characters.
  for (CellLevel level : {CellLevel::Low, CellLevel::High}) {
    for (CharSet set : {CharSet::Plain, CharSet::Ibm}) {
      cells.bar(RowKind::Base, part, level, set) = cells.bar(RowKind::Normal, part, level, set);
    }
  }
}

void fillBars(ChartCells& cells, const Settings& s) {
  fill(cells, RowKind::Normal, CellPart::Caller, s.glyphs.ascCharCLo, s.glyphs.ascCharCHi, s.glyphs.ibmCharCLo,
       s.glyphs.ibmCharCHi);
  copyFilledToBase(cells, CellPart::Caller);
  // The average row takes the same plain characters as the other rows and has a pair of its own
  // only in the IBM set.
  fill(cells, RowKind::Average, CellPart::Caller, s.glyphs.ascCharCLo, s.glyphs.ascCharCHi, s.glyphs.ibmCharCaLo,
       s.glyphs.ibmCharCaHi);
  fill(cells, RowKind::Normal, CellPart::Mailer, s.glyphs.ascCharMLo, s.glyphs.ascCharMHi, s.glyphs.ibmCharMLo,
       s.glyphs.ibmCharMHi);
  copyFilledToBase(cells, CellPart::Mailer);
  fill(cells, RowKind::Average, CellPart::Mailer, s.glyphs.ascCharMLo, s.glyphs.ascCharMHi, s.glyphs.ibmCharMaLo,
       s.glyphs.ibmCharMaHi);
}

}  // namespace

// The axis cells are set ahead of the body because the average axis cells made below copy their
// bar from them.
ChartCells::ChartCells() : axis{" |", " \xB3"} {
  // The empty cells never change: blanks, the base line, the average line.
  for (CellPart part : {CellPart::Caller, CellPart::Mailer}) {
    bar(RowKind::Normal, part, CellLevel::Empty, CharSet::Plain) = "  ";
    bar(RowKind::Normal, part, CellLevel::Empty, CharSet::Ibm) = "  ";
    bar(RowKind::Base, part, CellLevel::Empty, CharSet::Plain) = "__";
    bar(RowKind::Base, part, CellLevel::Empty, CharSet::Ibm) = "__";
    bar(RowKind::Average, part, CellLevel::Empty, CharSet::Plain) = "--";
    bar(RowKind::Average, part, CellLevel::Empty, CharSet::Ibm) = "\xC4\xC4";
  }
  // Everything else as the default settings make it.
  const Settings defaults;
  rebuildAverageAxisCells(*this, defaults);
  fillBars(*this, defaults);
}

const std::string& ChartCells::bar(RowKind kind, CellPart part, CellLevel level, CharSet set) const {
  return bars[index(kind)][index(part)][index(level)][index(set)];
}

// The writable twin of the lookup above; fill() and the constructor store their cells through the
// reference it returns.
std::string& ChartCells::bar(RowKind kind, CellPart part, CellLevel level, CharSet set) {
  return bars[index(kind)][index(part)][index(level)][index(set)];
}

const std::string& ChartCells::axisCell(CharSet set) const { return axis[index(set)]; }

const std::string& ChartCells::averageAxisCell(CharSet set) const { return averageAxis[index(set)]; }

void rebuildAverageAxisCells(ChartCells& cells, const Settings& settings) {
  // Character 1 of the axis cell is the bar, so the mark ">" and the axis " |" give ">|".
  cells.averageAxis[index(CharSet::Plain)] =
      std::string(1, settings.glyphs.ascCharAvg) + cells.axisCell(CharSet::Plain)[1];
  cells.averageAxis[index(CharSet::Ibm)] = std::string(1, settings.glyphs.ibmCharAvg) + cells.axisCell(CharSet::Ibm)[1];
}

// Leaves the empty cells and both kinds of axis cell as they are.
void buildChartCells(ChartCells& cells, const Settings& settings) { fillBars(cells, settings); }
