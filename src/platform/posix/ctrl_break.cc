// Ctrl-Break on a POSIX system: SIGINT, and SIGTERM and SIGHUP as well, so
// that a run stopped by its session or by a shutdown still ends through the
// exit procedure and leaves no half-replaced file.
#include <csignal>

#include "platform/os_hooks.h"
#include "platform/process.h"

namespace platform {
namespace {
void onBreak(int) { os::noteCtrlBreak(); }
}  // namespace

void armCtrlBreak() {
  struct sigaction action {};
  action.sa_handler = onBreak;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // Failed writes are reported by their result, not by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
