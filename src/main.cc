/*
 * Parses and applies the arguments after the program name, takes the requested show, check and
 * preview steps in that order, then starts the main run.
 */
#include <span>

#include "platform/console.h"
#include "shell/command_line.h"
#include "shell/driver.h"
#include "shell/preview_run.h"
#include "shell/setup_check.h"
#include "shell/show_command.h"

int main(int argc, char** argv) {
  platform::Console& console = platform::processConsole();
  // With argc at 0 the count would otherwise be -1.
  CommandLine line = parseCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  applyCommandLine(line, console);
  if (line.show) runShow(line.files, console);
  if (line.check) runSetupCheck(line.quiet);
  if (line.preview) beginPreviewRun(console);
  runBusyHour(console);
}
