#include "shell/preview_run.h"

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "chart/chart_places.h"
#include "platform/exit_code.h"
#include "platform/preview.h"
#include "platform/process.h"

namespace {

platform::Console* previewConsole = nullptr;
platform::ExitRoutine previousRoutine = nullptr;

std::string baseNameOf(const std::string& name) {
  std::size_t cut = name.find_last_of("\\/:");
  return upperCase(cut == std::string::npos ? name : name.substr(cut + 1));
}

// Runs after the exit procedure has closed the run's transcript.
void showPreviewedCharts() {
  platform::installExitRoutine(previousRoutine);
  if (platform::exitCode() == platform::exit_code::kOk) {
    // Each chart is written plain first, then in ANSI.
    std::vector<const std::string*> system, mailer;
    for (const platform::PreviewedFile& f : platform::previewedFiles()) {
      const std::string base = baseNameOf(f.name);
      // The web pages are for a browser; the console shows the screens.
      if (base.ends_with(".HTM")) continue;
      std::optional<ChartKind> kind = chartKindOfName(base);
      if (kind == ChartKind::Mailer) {
        mailer.push_back(&f.bytes);
      } else if (kind == ChartKind::System) {
        system.push_back(&f.bytes);
      }
    }
    std::size_t variant = previewConsole->rendersTerminal() ? 1 : 0;
    for (const auto* chart : {&system, &mailer}) {
      if (chart->size() > variant) previewConsole->showScreen(*(*chart)[variant]);
    }
  }
  if (previousRoutine) previousRoutine();
}

}  // namespace

void beginPreviewRun(platform::Console& console) {
  platform::beginPreview();
  previewConsole = &console;
  previousRoutine = platform::installExitRoutine(showPreviewedCharts);
}
