// The statistics of a QuickBBS or Remote Access system and its chart screens.
#pragma once

#include "chart/chart_cells.h"
#include "collect/activity_record.h"
#include "config/settings.h"
#include "platform/console.h"

void makeTimeLogStatistics(Settings& settings, const ChartCells& cells, ActivityRecord& mailer,
                           platform::Console& console);
