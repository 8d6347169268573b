// The statistics of a QuickBBS or Remote Access system and its chart screens.
#pragma once

#include "chart/chart_cells.h"
#include "collect/activity_record.h"
#include "collect/time_log_record.h"
#include "config/settings.h"
#include "platform/console.h"

void makeTimeLogStatistics(Settings& settings, const ChartCells& cells, ActivityRecord& mailer,
                           platform::Console& console);

// Where the BBS's busy minutes come from: TIMELOG.BBS, or on OPUS the
// program's own TIMELOG.OPS. Ends the run when they cannot be had.
using TimeLogReader = TimeLogRecord (*)(Settings& settings, platform::Console& console);

// The whole run of the statistics, for every kind of BBS: the mailer log is
// brought up to date, the time log read by `readTimeLog`, the day counts and
// percentages made, and the chart screens written.
void makeUsageStatistics(Settings& settings, const ChartCells& cells, ActivityRecord& mailer,
                         platform::Console& console, TimeLogReader readTimeLog);
