/*
 * Takes an exclusive flock on the current directory, trying again every 100 ms until the limit
 * passes. The descriptor stays open in a static after success, since closing it would drop the
 * lock, and a later call that finds it open returns success at once.
 */
#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/os_hooks.h"

namespace platform {
namespace {

std::string currentDirectory() {
  std::string path(4096, '\0');
  // ERANGE means the buffer is too small: 4096 becomes 8192, and so on.
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    path.resize(path.size() * 2);
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

// A failure of the system's own: the directory named, and the call that
// failed in the system's words.
RunLock refused(RunLock lock, const char* call, int err) {
  lock.refusal = std::string(call) + ": " + std::strerror(err);
  lock.code = recordFailure(err);
  return lock;
}

}  // namespace

RunLock lockRunDirectory(int seconds, int noticeSeconds, void (*waiting)(const std::string& directory)) {
  static int fd = -1;
  RunLock lock;
  lock.directory = currentDirectory();
  if (fd >= 0) return lock;
  fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return refused(lock, "open", errno);
  for (int waited = 0;; waited += 100) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
    // Saved first, because close may overwrite errno.
    const int err = errno;
    if (err != EWOULDBLOCK && err != EINTR) {
      ::close(fd);
      fd = -1;
      return refused(lock, "flock", err);
    }
    if (waited >= seconds * 1000) break;
    // The count passes this value once, so the notice is given once, and not at all if the limit
    // comes first.
    if (waited == noticeSeconds * 1000 && waiting != nullptr) waiting(lock.directory);
    delayMs(100);
  }
  ::close(fd);
  fd = -1;
  lock.code = recordFailure(EAGAIN);
  return lock;
}

}  // namespace platform
