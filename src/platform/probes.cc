/*
 * Answers the environment probes from constants: with major version 5 the check returns 0 before
 * reaching its message, and both presence probes return false.
 */
#include "platform/probes.h"

#include "platform/exit_code.h"

namespace platform {
namespace {
constexpr int kDosMajorVersion = 5;  // what the platform layer stands in for
}

int checkDosVersion(platform::Console& console) {
  if (kDosMajorVersion >= 3) return 0;
  console.writeLine("You'll need DOS 3.00 or higher to run this software!");
  return exit_code::kFatal;
}

bool shareInstalled() { return false; }

void setSharingRetry(int, int) {
  if (!shareInstalled()) return;
}

bool desqviewPresent() { return false; }

}  // namespace platform
