// The statistics of an OPUS system, from the program's own TIMELOG.OPS.
#pragma once

#include "chart/chart_cells.h"
#include "collect/activity_record.h"
#include "config/settings.h"
#include "platform/console.h"

void makeOpusStatistics(Settings& settings, const ChartCells& cells, ActivityRecord& mailer,
                        platform::Console& console);
