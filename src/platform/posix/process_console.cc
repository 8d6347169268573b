// The process console on a POSIX system: standard output, rendered for a
// terminal when it is one.
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace platform {
namespace {

class StdoutSink : public ConsoleSink {
 public:
  bool write(std::string_view utf8) override {
    while (!utf8.empty()) {
      ssize_t n = ::write(1, utf8.data(), utf8.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      utf8.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
};

}  // namespace

Console& processConsole() {
  static StdoutSink sink;
  static Console console(sink, isatty(1) ? Console::Rendering::Terminal : Console::Rendering::Transcript);
  return console;
}

}  // namespace platform
