/*
 * Passes each named chart file to showChartFile with a thin view over the console, then ends the
 * process with the code gathered on the way.
 */
#include "shell/show_command.h"

#include "chart/chart_view.h"
#include "platform/exit_code.h"
#include "platform/process.h"
#include "shell/exit_procedure.h"

namespace {

// The chart as the console shows text made for it.
class ConsoleView final : public ChartViewOutput {
 public:
  explicit ConsoleView(platform::Console& console) : console_(console) {}
  bool colours() const override { return console_.rendersTerminal(); }
  void write(std::string_view utf8) override { console_.writeRendered(utf8); }

 private:
  platform::Console& console_;
};

}  // namespace

void runShow(const std::vector<std::string>& files, platform::Console& console) {
  ConsoleView view(console);
  int failed = platform::exit_code::kOk;
  for (const std::string& name : files) {
    if (int code = showChartFile(name, view)) {
      // dosErrorText takes no code, so it is asked here, before the next file's calls can change
      // the last error.
      platform::writeStandardErrorLine("busyhour: " + name + ": " + dosErrorText() + " (exit " + std::to_string(code) +
                                       ")");
      if (failed == platform::exit_code::kOk) failed = code;
    }
  }
  platform::halt(failed);
}
