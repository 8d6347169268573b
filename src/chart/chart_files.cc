#include "chart/chart_files.h"

#include <optional>
#include <string>

#include "base/status.h"
#include "chart/mailer_chart.h"
#include "chart/system_chart.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

using ChartWriter = void (*)(std::string&, const UsageStats&, const ChartTexts&, int, const Settings&,
                             const ChartCells&);

// Both variants of one chart screen, the plain one first. The mailer chart's
// failure report has always named its file without the directory.
void writeChartPair(const Settings& settings, const ChartTexts& texts, const ChartCells& cells,
                    const UsageStats& stats, const char* base, bool reportWithoutDirectory, ChartWriter writeChart,
                    platform::Console& console) {
  for (int v = 0; v < 2; ++v) {
    std::string name = std::string(base) + texts.output.ext[v];
    std::string path = texts.output.dir + name;
    showStatus(console, settings.debug, "Writing " + name);
    std::string screen;
    writeChart(screen, stats, texts, v, settings, cells);
    std::optional<platform::ReportedAs> reported;
    if (reportWithoutDirectory) reported.emplace(name);
    platform::replaceFileOrEndRun(path, screen);
  }
}

}  // namespace

void writeChartFiles(const Settings& settings, const ChartTexts& texts, const ChartCells& cells,
                     const UsageStats& stats, platform::Console& console) {
  writeChartPair(settings, texts, cells, stats, "HBAR.", false, writeSystemChart, console);
  if (settings.mailChart) writeChartPair(settings, texts, cells, stats, "HBARMAIL.", true, writeMailerChart, console);
}
