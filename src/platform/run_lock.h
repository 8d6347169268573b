// One run at a time in a BBS directory. Two runs started together would
// both read the stores, both count the same new sessions and both write
// them back; the second would double-count or lose the first one's work.
// The lock is taken on the directory itself, so no file is created for it,
// and it goes away with the process however the process ends.
#pragma once

#include <string>

namespace platform {

struct RunLock {
  // 0 when the lock is held; else the DOS code of the failure (33, lock
  // violation, when another run kept it), with the directory as the file in
  // hand.
  int code = 0;
  std::string directory;  // the current directory, by its absolute path
  // When the system cannot lock the directory at all (a file system without
  // locks): what failed, in the system's words.
  std::string refusal;
};

// Waits up to `seconds` for the current directory's lock. Once it has waited
// `noticeSeconds` for another run, it calls `waiting` with the directory.
[[nodiscard]] RunLock lockRunDirectory(int seconds, int noticeSeconds, void (*waiting)(const std::string& directory));

}  // namespace platform
