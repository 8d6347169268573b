#include "chart/time_log_statistics.h"

void makeTimeLogStatistics(Settings&, const ChartCells&, ActivityRecord&, platform::Console&) {}
