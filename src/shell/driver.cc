#include "shell/driver.h"

#include "base/text.h"
#include "base/version.h"
#include "chart/chart_cells.h"
#include "chart/opus_statistics.h"
#include "chart/time_log_statistics.h"
#include "collect/activity_record.h"
#include "config/bbs_config.h"
#include "config/control_file.h"
#include "config/settings.h"
#include "diag/config_report.h"
#include "diag/data_dump.h"
#include "platform/exit_code.h"
#include "platform/probes.h"
#include "platform/process.h"
#include "platform/run_lock.h"
#include "shell/exit_procedure.h"

namespace {

void writeBanner(const Settings& settings, platform::Console& console) {
  console.write('\xDA' + replicate('\xC4', 78) + '\xBF');
  std::string title = settings.debug ? std::string("BusyHour  >Debug<  v") : std::string("BusyHour   Version ");
  title += std::string(kVersion) + "  -  " + kVersionDate;
  console.write('\xB3' + replicate(' ', 21) + title + rightAligned("\xB3", settings.debug ? 21 : 22));
  console.write('\xC0' + replicate('\xC4', 78) + '\xD9');
}

// Step 9: where the chart screens go. Returns false while no place is known.
bool settleOutputLocation(Settings& settings, platform::Console& console) {
  bool known = false;
  if (settings.bbsSystem == BbsSystem::Opus) {
    settings.outputExt = {"BBS", "GBS"};
    console.writeLine();
    known = true;
  } else if (readBbsConfig(settings, console)) {
    known = true;
  }
  if (!settings.textPath.empty()) {
    setText(settings.outputDir, settings.textPath, field::kOutputDir);
    known = true;
  }
  return known;
}

}  // namespace

void runBusyHour(platform::Console& console) {
  static Settings settings;
  static ChartCells cells;
  static ActivityRecord mailer;

  checkDosVersion(console);
  setSharingRetry(1, 3);
  bool desqview = desqviewPresent();
  installExitProcedure(console);
  platform::armCtrlBreak();
  // A second run in the same directory waits for the first to finish.
  if (int code = platform::lockRunDirectory(120)) platform::halt(code);
  console.writeLine();
  readControlFile(settings, console);

  console.setColor(15);
  if (desqview) console.writeLine("Running under DesqView:");
  console.setBackground(1);
  writeBanner(settings, console);
  console.setColor(14);
  console.setBackground(0);
  console.write(replicate(' ', 80));

  bool outputUnknown = !settleOutputLocation(settings, console);
  if (outputUnknown) {
    console.setColor(12);
    console.writeLine(std::string("No ") + std::string(displayName(settings.bbsSystem)) +
                      " Configuration file found.");
    console.writeLine("Found no textpath declared in BusyHour.CTL");
    console.writeLine();
  } else {
    console.writeLine("BusyHour output redirected to \"" + settings.outputDir + "HBAR." + settings.outputExt[0] +
                      "/" + settings.outputExt[1] + "\"");
    rebuildAverageAxisCells(cells, settings);
    buildChartCells(cells, settings);
    showConfigReport(settings, console);
    if (settings.bbsSystem == BbsSystem::Opus) {
      makeOpusStatistics(settings, cells, mailer, console);
    } else {
      makeTimeLogStatistics(settings, cells, mailer, console);
    }
    console.writeLine();
    if (settings.debug) dumpActivityStores(settings, console);
  }
  console.setColor(14);
  console.writeLine(outputUnknown ? "Done." : "Finished.");
  platform::halt(exit_code::kOk);
}
