#include "shell/show_command.h"

#include "chart/chart_view.h"
#include "platform/exit_code.h"
#include "platform/process.h"
#include "shell/exit_procedure.h"

void runShow(const std::vector<std::string>& files, platform::Console& console) {
  int failed = platform::exit_code::kOk;
  for (const std::string& name : files) {
    if (int code = showChartFile(name, console)) {
      platform::writeStandardErrorLine("busyhour: " + name + ": " + dosErrorText() + " (exit " + std::to_string(code) +
                                       ")");
      if (failed == platform::exit_code::kOk) failed = code;
    }
  }
  platform::halt(failed);
}
