// The 2-character cells the charts are drawn from.
#pragma once

#include "config/settings.h"

struct ChartCells {};

// Rebuilds the two average axis cells from ascCharAvg and ibmCharAvg.
void rebuildAverageAxisCells(ChartCells& cells, const Settings& settings);
// Fills every low and high bar cell from the settings.
void buildChartCells(ChartCells& cells, const Settings& settings);
