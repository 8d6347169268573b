// The probes of the environment the program runs in.
//
// On this platform there is no SHARE to detect: opens never deny sharing to
// other programs, so the program behaves as DOS does without SHARE (record
// files opened in the ordinary mode, no sharing retry count to set). A log or
// control file that another program does hold (a busy or locked file) still
// reports a sharing or lock violation, and the open retries apply to it.
// DESQview is never present and the DOS version check always passes.
#pragma once

#include "platform/console.h"

namespace platform {

// Stand-ins, each doing what the run needs of the DOS service and no more.
//
// Exit code 1, with its message on `console`, on a DOS older than 3.00;
// otherwise 0: always here, the platform layer standing in for DOS 5.
[[nodiscard]] int checkDosVersion(platform::Console& console);
// Always false: there is no SHARE.
bool shareInstalled();
// Does nothing without SHARE, as on DOS.
void setSharingRetry(int pause, int retries);
// Always false: there is no DESQview to give time slices back to.
bool desqviewPresent();

}  // namespace platform
