#include "chart/opus_statistics.h"

void makeOpusStatistics(Settings&, const ChartCells&, ActivityRecord&, platform::Console&) {}
