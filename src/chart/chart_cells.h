// The 2-character cells the charts are drawn from: bar cells by row kind,
// part, level and character set, and the cells between a row's label and its
// first column.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/settings.h"

enum class RowKind : std::uint8_t { Normal, Base, Average };
enum class CellPart : std::uint8_t { Caller, Mailer };
enum class CellLevel : std::uint8_t { Empty, Low, High };
enum class CharSet : std::uint8_t { Plain, Ibm };

struct ChartCells {
  // Indexed [row kind][part][level][character set].
  using BarTable = std::array<std::array<std::array<std::array<std::string, 2>, 3>, 2>, 3>;

  // The table holds the cells of the default settings until it is rebuilt.
  ChartCells();

  [[nodiscard]] const std::string& bar(RowKind kind, CellPart part, CellLevel level, CharSet set) const;
  std::string& bar(RowKind kind, CellPart part, CellLevel level, CharSet set);
  [[nodiscard]] const std::string& axisCell(CharSet set) const;
  [[nodiscard]] const std::string& averageAxisCell(CharSet set) const;

  BarTable bars;
  std::array<std::string, 2> axis;         // fixed
  std::array<std::string, 2> averageAxis;  // the average mark, then the axis bar
};

// Rebuilds the two average axis cells from ascCharAvg and ibmCharAvg.
void rebuildAverageAxisCells(ChartCells& cells, const Settings& settings);
// Fills every low and high bar cell from the settings.
void buildChartCells(ChartCells& cells, const Settings& settings);
