#include "chart/chart_files.h"

#include <optional>
#include <string>

#include "base/status.h"
#include "chart/chart_places.h"
#include "chart/mailer_chart.h"
#include "chart/system_chart.h"
#include "platform/dos_error.h"
#include "platform/file.h"

void writeChartFiles(const Settings& settings, const ChartTexts& texts, const ChartCells& cells,
                     const UsageStats& stats, platform::Console& console) {
  for (const ChartPlace& place : chartPlaces(settings, texts.output)) {
    showStatus(console, settings.debug, "Writing " + place.name);
    std::string screen;
    if (place.kind == ChartKind::Mailer) {
      writeMailerChart(screen, stats, texts, place.variant, settings, cells);
    } else {
      writeSystemChart(screen, stats, texts, place.variant, settings, cells);
    }
    // The mailer chart's failure report has always named its file without
    // the directory.
    std::optional<platform::ReportedAs> reported;
    if (place.kind == ChartKind::Mailer) reported.emplace(place.name);
    platform::replaceFileOrEndRun(place.path, screen);
  }
}
