/*
 * Reads the program's arguments into a CommandLine, then acts on it. Parsing only fills in the
 * record: it goes through to the last argument even after a mistake, keeping the first information
 * request and the first usage error. applyCommandLine then takes things in a fixed order: a usage
 * error halts unless a request was made, the quiet and cache switches take effect, ignored words
 * are reported, a request is answered and halts, and the directory is changed last.
 */
#include "shell/command_line.h"

#include <string_view>

#include "base/version.h"
#include "collect/log_cache.h"
#include "platform/directory.h"
#include "platform/exit_code.h"
#include "platform/process.h"
#include "shell/exit_procedure.h"
#include "shell/usage_text.h"

namespace {

// The first request wins: '--version -h' gives the version.
void ask(CommandLine& line, InformationRequest request) {
  if (line.request == InformationRequest::None) line.request = request;
}

// Keeps the first error. The checks on combinations come after the argument loop, so they show
// only when no single option was wrong.
void misuse(CommandLine& line, std::string text) {
  if (line.usageError.empty()) line.usageError = std::move(text);
}

void quoted(std::string& text, std::string_view what) { text.append("'").append(what).append("'"); }

std::string unknownOption(std::string_view option, std::string_view argument) {
  std::string text = "unknown option ";
  quoted(text, option);
  // For '-qx' this gives: unknown option '-x' in '-qx'. A lone '-x' or a long option equals its
  // argument and is named once.
  if (option != argument) quoted(text.append(" in "), argument);
  return text;
}

// The directory of -C: the rest of its argument, else the next argument
// (whatever it looks like, as getopt takes it), else none.
void takeDirectory(CommandLine& line, std::string_view rest, std::span<const char* const> arguments, std::size_t& i) {
  line.directoryGiven = true;
  if (!rest.empty()) {
    line.directory = rest;
  } else if (i + 1 < arguments.size() && arguments[i + 1] != nullptr) {
    // Moving the caller's index on keeps the directory from being read again as an option or a
    // word; '-C -q' takes '-q' as the directory.
    line.directory = arguments[++i];
  } else {
    // Clearing drops the directory of an earlier -C; applyCommandLine refuses the empty one.
    line.directory.clear();
  }
}

// One short option; false when it is none.
bool shortOption(CommandLine& line, char letter) {
  switch (letter) {
    case 'h':
      ask(line, InformationRequest::Help);
      return true;
    case 'V':
      ask(line, InformationRequest::Version);
      return true;
    case 'c':
      line.check = true;
      return true;
    case 'p':
      line.preview = true;
      return true;
    case 'q':
      line.quiet = true;
      return true;
    default:
      return false;
  }
}

void longOption(CommandLine& line, std::string_view a, std::span<const char* const> arguments, std::size_t& i) {
  if (a == "--help") {
    ask(line, InformationRequest::Help);
  } else if (a == "--version") {
    ask(line, InformationRequest::Version);
  } else if (a == "--check") {
    line.check = true;
  } else if (a == "--preview") {
    line.preview = true;
  } else if (a == "--quiet") {
    line.quiet = true;
  } else if (a == "--no-cache") {
    line.noCache = true;
  } else if (a == "--show") {
    line.show = true;
  } else if (a == "--directory") {
    takeDirectory(line, {}, arguments, i);
  } else if (a.starts_with("--directory=")) {
    line.directoryGiven = true;
    // 12 is the length of '--directory='. With nothing after the equals sign the directory stays
    // empty, and the next argument is not taken in its place.
    line.directory = a.substr(12);
  } else {
    misuse(line, unknownOption(a, a));
  }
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
  std::vector<std::string> words;
  bool onlyWords = false;
  for (std::size_t i = 0; i < arguments.size() && arguments[i] != nullptr; ++i) {
    std::string_view a = arguments[i];
    if (onlyWords || !a.starts_with('-')) {
      if (!onlyWords && a == "/?") {
        ask(line, InformationRequest::Help);
      } else {
        words.emplace_back(a);
      }
    } else if (a == "--") {
      // From here on '-q' and even '/?' are plain words.
      onlyWords = true;
    } else if (a.starts_with("--")) {
      longOption(line, a, arguments, i);
    } else if (a == "-") {
      misuse(line, unknownOption(a, a));
    } else {
      for (std::size_t j = 1; j < a.size(); ++j) {
        if (a[j] == 'C') {
          // The directory uses up the rest of the cluster: '-qCbbs' sets quiet and takes 'bbs',
          // while '-qC bbs' takes the next argument.
          takeDirectory(line, a.substr(j + 1), arguments, i);
          break;
        }
        if (!shortOption(line, a[j])) {
          misuse(line, unknownOption(std::string("-") + a[j], a));
          // Letters after an unknown one are not looked at: '-xq' leaves quiet unset.
          break;
        }
      }
    }
  }
  (line.show ? line.files : line.ignored) = std::move(words);
  if (line.check && line.preview) misuse(line, "--check and --preview cannot be given together");
  if (line.show && (line.check || line.preview)) {
    misuse(line, std::string("--show and ") + (line.check ? "--check" : "--preview") + " cannot be given together");
  }
  if (line.show && line.files.empty()) misuse(line, "--show needs the name of a chart file");
  return line;
}

// Makes the full parse without acting on it, so the answer is the request applyCommandLine will
// see.
InformationRequest informationRequest(std::span<const char* const> arguments) {
  return parseCommandLine(arguments).request;
}

void applyCommandLine(const CommandLine& line, platform::Console& console) {
  // A question is answered whatever else the line holds: it touches nothing.
  if (line.request == InformationRequest::None && !line.usageError.empty()) {
    platform::writeStandardErrorLine("busyhour: " + line.usageError + "; see 'busyhour --help'");
    platform::halt(platform::exit_code::kUsage);
  }
  // Only standard output goes quiet; the lines for standard error below are still written.
  if (line.quiet) platform::silenceProcessConsole();
  if (line.noCache) useLogCache(false);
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
        // A last line without a line feed has end at npos, where end + 1 would wrap to 0 and the
        // loop would never finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      }
      // No exit procedure is installed yet, so nothing is added on the way out.
      platform::halt(platform::exit_code::kOk);
    }
    case InformationRequest::Version:
      console.writeLine(versionLine());
      platform::halt(platform::exit_code::kOk);
  }
  if (line.directoryGiven) {
    if (line.directory.empty()) refuse("-C needs a directory", platform::exit_code::kPathNotFound);
    // Zero means the change was made; any other value also serves as the exit code.
    if (int code = platform::changeDirectory(line.directory)) {
      refuse("cannot run in " + line.directory + ": " + dosErrorText(), code);
    }
  }
}
