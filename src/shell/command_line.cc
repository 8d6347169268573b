#include "shell/command_line.h"

#include <string_view>

#include "base/version.h"
#include "platform/exit_code.h"
#include "platform/process.h"
#include "shell/usage_text.h"

InformationRequest informationRequest(std::span<const char* const> arguments) {
  if (arguments.empty() || arguments.front() == nullptr) return InformationRequest::None;
  std::string_view first = arguments.front();
  if (first == "--help") return InformationRequest::Help;
  if (first == "--version") return InformationRequest::Version;
  return InformationRequest::None;
}

void answerInformationRequest(std::span<const char* const> arguments, platform::Console& console) {
  switch (informationRequest(arguments)) {
    case InformationRequest::None:
      return;
    case InformationRequest::Help: {
      std::string_view text = usageText();
      while (!text.empty()) {
        std::size_t end = text.find('\n');
        console.writeLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      }
      break;
    }
    case InformationRequest::Version:
      console.writeLine(versionLine());
      break;
  }
  // No exit procedure is installed yet, so nothing is added on the way out.
  platform::halt(exit_code::kOk);
}
