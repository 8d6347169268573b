#include "chart/chart_files.h"

#include <optional>
#include <string>

#include "base/status.h"
#include "chart/html_chart.h"
#include "chart/mailer_chart.h"
#include "chart/system_chart.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

using ChartWriter = void (*)(std::string&, const UsageStats&, const ChartTexts&, int, const Settings&,
                             const ChartCells&);

// Both variants of one chart screen, the plain one first; the ANSI screen is
// handed back for the web page. The mailer chart's failure report has always
// named its file without the directory.
std::string writeChartPair(const Settings& settings, const ChartTexts& texts, const ChartCells& cells,
                           const UsageStats& stats, const char* base, bool reportWithoutDirectory,
                           ChartWriter writeChart, platform::Console& console) {
  std::string screen;
  for (int v = 0; v < 2; ++v) {
    std::string name = std::string(base) + texts.output.ext[v];
    std::string path = texts.output.dir + name;
    showStatus(console, settings.debug, "Writing " + name);
    screen.clear();
    writeChart(screen, stats, texts, v, settings, cells);
    std::optional<platform::ReportedAs> reported;
    if (reportWithoutDirectory) reported.emplace(name);
    platform::replaceFileOrEndRun(path, screen);
  }
  return screen;
}

void writePage(const Settings& settings, const ChartTexts& texts, const char* name, const HtmlChart& chart,
               platform::Console& console) {
  showStatus(console, settings.debug, std::string("Writing ") + name);
  platform::replaceFileOrEndRun(texts.output.htmlDir + name, htmlChartPage(chart));
}

}  // namespace

void writeChartFiles(const Settings& settings, const ChartTexts& texts, const ChartCells& cells,
                     const UsageStats& stats, const platform::Date& today, platform::Console& console) {
  std::string system = writeChartPair(settings, texts, cells, stats, "HBAR.", false, writeSystemChart, console);
  std::string mailer;
  if (settings.mailChart) {
    mailer = writeChartPair(settings, texts, cells, stats, "HBARMAIL.", true, writeMailerChart, console);
  }
  // The web pages come last: a web directory that fails leaves the BBS's
  // own screens brought up to date.
  if (texts.output.htmlDir.empty()) return;
  HtmlChart page{system, texts.header, texts.output.systemName, {{"Percent", &stats.totalPercent}}, today};
  if (settings.mail) page.figures.push_back({"Mailer percent", &stats.mailerPercent});
  writePage(settings, texts, "HBAR.HTM", page, console);
  if (!settings.mailChart) return;
  page = {mailer, texts.mailHeader, texts.output.systemName, {{"Percent", &stats.mailerPercent}}, today};
  writePage(settings, texts, "HBARMAIL.HTM", page, console);
}
