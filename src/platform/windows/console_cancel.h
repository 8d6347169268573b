// For the console control handler on Windows: a write of the console to a
// full pipe would hold the run forever after Ctrl-Break.
#pragma once

namespace platform {

// Cancels the console write the run is blocked in, if any (and for half a
// second any that begins), from another thread.
void cancelBlockedConsoleWrite();

}  // namespace platform
