/*
 * Builds the whole text of a chart file in memory and then replaces the file on disk, one place at
 * a time in the order chartPlaces gives. A web page is made from the ANSI screen kept earlier in
 * the same loop, so each chart's ANSI screen must come before its page. The first replacement that
 * fails ends the loop, and the files replaced before it stay.
 */
#include "chart/chart_files.h"

#include <optional>
#include <string>

#include "base/reporter.h"
#include "chart/chart_places.h"
#include "chart/html_chart.h"
#include "chart/mailer_chart.h"
#include "chart/system_chart.h"
#include "platform/dos_error.h"
#include "platform/file.h"

platform::Failure writeChartFiles(const Settings& settings, const ChartTexts& texts, const ChartCells& cells,
                                  const UsageStats& stats, const platform::Date& today, Reporter& reporter) {
  // The ANSI screen of each chart, for its web page: the page shows what a
  // caller's terminal shows.
  std::string ansi[2];
  for (const ChartPlace& place : chartPlaces(settings, texts.output)) {
    reporter.status("Writing " + place.name);
    const bool mailer = place.kind == ChartKind::Mailer;
    std::string file;
    if (place.variant == ChartVariant::WebPage) {
      // As an index, `mailer` is 0 for the system chart and 1 for the mailer chart, the same slot
      // that its ANSI screen was stored in.
      HtmlChart page{ansi[mailer],
                     mailer ? texts.mailHeader : texts.header,
                     texts.output.systemName,
                     {{"Percent", mailer ? &stats.mailerPercent : &stats.totalPercent}},
                     today};
      if (!mailer && settings.mail) page.figures.push_back({"Mailer percent", &stats.mailerPercent});
      file = htmlChartPage(page);
    } else {
      if (mailer) {
        writeMailerChart(file, stats, texts, place.variant, settings, cells);
      } else {
        writeSystemChart(file, stats, texts, place.variant, settings, cells);
      }
      if (place.variant == ChartVariant::Ansi) ansi[mailer] = file;
    }
    if (platform::Failure failure = platform::replaceFile(place.path, file, platform::Durability::InPlaceOnly)) {
      // The mailer chart's failure report has always named its file without
      // the directory.
      if (mailer && place.variant != ChartVariant::WebPage) return platform::reportedAs(std::move(failure), place.name);
      return failure;
    }
  }
  return {};
}
