// The chart files of a run: HBAR in both variants and, with MAILCHART,
// HBARMAIL in both, each replaced whole; with HTMLPATH, a web page of each
// (HBAR.HTM, HBARMAIL.HTM) made `today`.
#pragma once

#include "base/reporter.h"
#include "chart/chart_cells.h"
#include "chart/chart_texts.h"
#include "chart/usage_stats.h"
#include "config/settings.h"
#include "platform/clock.h"
#include "platform/dos_error.h"

// The failure of the first file that cannot be written; none after it is.
[[nodiscard]] platform::Failure writeChartFiles(const Settings& settings, const ChartTexts& texts,
                                                const ChartCells& cells, const UsageStats& stats,
                                                const platform::Date& today, Reporter& reporter);
