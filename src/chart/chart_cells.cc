#include "chart/chart_cells.h"

void rebuildAverageAxisCells(ChartCells&, const Settings&) {}
void buildChartCells(ChartCells&, const Settings&) {}
