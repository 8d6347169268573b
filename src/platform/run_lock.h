// One run at a time in a BBS directory. Two runs started together would
// both read the stores, both count the same new sessions and both write
// them back; the second would double-count or lose the first one's work.
// The lock is taken on the directory itself, so no file is created for it,
// and it goes away with the process however the process ends.
#pragma once

namespace platform {

// Waits up to `seconds` for the current directory's lock: 0 when held, else
// the DOS code of the failure (33, lock violation, when another run kept it).
[[nodiscard]] int lockRunDirectory(int seconds);

}  // namespace platform
