#include "shell/command_line.h"

#include <string_view>

#include "base/version.h"
#include "platform/directory.h"
#include "platform/exit_code.h"
#include "platform/process.h"
#include "shell/exit_procedure.h"
#include "shell/usage_text.h"

namespace {

void ask(CommandLine& line, InformationRequest request) {
  if (line.request == InformationRequest::None) line.request = request;
}

// Before any exit procedure is installed: the one line on standard error and
// the code, nothing on standard output.
[[noreturn]] void refuse(const std::string& text, int code) {
  platform::writeStandardErrorLine("busyhour: " + text + " (exit " + std::to_string(code) + ")");
  platform::halt(code);
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size() && arguments[i] != nullptr; ++i) {
    std::string_view a = arguments[i];
    if (a == "--help" || a == "-h" || a == "/?") {
      ask(line, InformationRequest::Help);
    } else if (a == "--version" || a == "-V") {
      ask(line, InformationRequest::Version);
    } else if (a == "--check" || a == "-c") {
      line.check = true;
    } else if (a == "--preview" || a == "-p") {
      line.preview = true;
    } else if (a == "--quiet" || a == "-q") {
      line.quiet = true;
    } else if (a == "-C" || a == "--directory") {
      line.directoryGiven = true;
      if (i + 1 < arguments.size() && arguments[i + 1] != nullptr) {
        line.directory = arguments[++i];
      } else {
        line.directory.clear();
      }
    } else if (a.size() > 2 && a.substr(0, 2) == "-C") {
      line.directoryGiven = true;
      line.directory = a.substr(2);
    } else if (a.substr(0, 12) == "--directory=") {
      line.directoryGiven = true;
      line.directory = a.substr(12);
    } else {
      line.ignored.emplace_back(a);
    }
  }
  return line;
}

InformationRequest informationRequest(std::span<const char* const> arguments) {
  return parseCommandLine(arguments).request;
}

void applyCommandLine(const CommandLine& line, platform::Console& console) {
  if (line.quiet) platform::silenceProcessConsole();
  if (!line.ignored.empty()) {
    std::string words;
    for (const std::string& a : line.ignored) words += (words.empty() ? "" : " ") + a;
    platform::writeStandardErrorLine("busyhour: arguments ignored: " + words + " (to run in a directory: -C DIR)");
  }
  switch (line.request) {
    case InformationRequest::None:
      break;
    case InformationRequest::Help: {
      std::string_view text = usageText();
      while (!text.empty()) {
        std::size_t end = text.find('\n');
        console.writeLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      }
      // No exit procedure is installed yet, so nothing is added on the way out.
      platform::halt(exit_code::kOk);
    }
    case InformationRequest::Version:
      console.writeLine(versionLine());
      platform::halt(exit_code::kOk);
  }
  if (line.directoryGiven) {
    if (line.directory.empty()) refuse("-C needs a directory", exit_code::kPathNotFound);
    if (int code = platform::changeDirectory(line.directory)) {
      refuse("cannot run in " + line.directory + ": " + dosErrorText(), code);
    }
  }
}
