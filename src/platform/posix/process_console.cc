// The process console on a POSIX system: standard output, rendered for a
// terminal when it is one.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console.h"

namespace platform {
namespace {

bool silenced = false;

bool writeAll(int fd, std::string_view utf8) {
  while (!utf8.empty()) {
    ssize_t n = ::write(fd, utf8.data(), utf8.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    utf8.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

class StdoutSink : public ConsoleSink {
 public:
  bool write(std::string_view utf8) override { return silenced || writeAll(1, utf8); }
};

}  // namespace

Console& processConsole() {
  static StdoutSink sink;
  static Console console(sink, isatty(1) ? Console::Rendering::Terminal : Console::Rendering::Transcript);
  return console;
}

void silenceProcessConsole() { silenced = true; }

void writeStandardErrorLine(std::string_view cp437) {
  std::string line;
  for (char c : cp437) line.append(cp437ToUtf8(static_cast<unsigned char>(c)));
  line.push_back('\n');
  (void)writeAll(2, line);
}

}  // namespace platform
