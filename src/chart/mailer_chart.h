// The mailer usage chart screen.
#pragma once

#include <string>

#include "chart/chart_cells.h"
#include "chart/chart_texts.h"
#include "chart/chart_variant.h"
#include "chart/usage_stats.h"
#include "config/settings.h"

// Appends the whole screen of `variant` (plain or ANSI) to `out`.
void writeMailerChart(std::string& out, const UsageStats& stats, const ChartTexts& texts, ChartVariant variant,
                      const Settings& settings, const ChartCells& cells);
