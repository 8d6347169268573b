// The process console on a POSIX system: standard output, rendered for a
// terminal when it is one.
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/exit_code.h"
#include "platform/process.h"

namespace platform {
namespace {

bool silenced = false;

// Once the run is to end on Ctrl-Break or a termination signal, a console
// that takes no output (a full pipe whose reader has stopped) may hold it no
// longer than this.
constexpr int kEndingWaitMs = 500;

bool endingOnBreak() { return ctrlBreakPending() || exitCode() == exit_code::kCtrlBreak; }

// Writes all of `utf8`, or gives up (false) on a failure or on a console
// that does not take it while the run is ending on a signal. The signal
// interrupts a write that blocks; after it, each piece is one the pipe
// takes whole at once, so no write blocks again.
bool writeAll(int fd, std::string_view utf8) {
  while (!utf8.empty()) {
    std::size_t piece = utf8.size();
    if (endingOnBreak()) {
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, kEndingWaitMs) != 1 || (ready.revents & POLLOUT) == 0) return false;
      if (piece > PIPE_BUF) piece = PIPE_BUF;
    }
    ssize_t n = ::write(fd, utf8.data(), piece);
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
  bool write(std::string_view utf8) override {
    if (silenced) return true;
    if (writeAll(1, utf8)) return true;
    if (!endingOnBreak()) return false;
    // Output that cannot go out while the run ends on a signal is let go,
    // so that the run ends with 255 rather than as a failed console.
    silenced = true;
    return true;
  }
};

}  // namespace

Console& processConsole() {
  static StdoutSink sink;
  static Console console(sink, isatty(1) ? Console::Rendering::Terminal : Console::Rendering::Transcript);
  return console;
}

void silenceProcessConsole() { silenced = true; }

void writeStandardOutputLine(std::string_view cp437) {
  processConsole().flush();
  std::string line;
  for (char c : cp437) line.append(cp437ToUtf8(static_cast<unsigned char>(c)));
  line.push_back('\n');
  StdoutSink sink;
  if (!sink.write(line)) halt(exit_code::kWriteError);
}

void writeStandardErrorLine(std::string_view cp437) {
  std::string line;
  for (char c : cp437) line.append(cp437ToUtf8(static_cast<unsigned char>(c)));
  line.push_back('\n');
  (void)writeAll(2, line);
}

}  // namespace platform
