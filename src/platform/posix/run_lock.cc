#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/dos_error.h"

namespace platform {

int lockRunDirectory(int seconds) {
  static int fd = -1;
  if (fd >= 0) return 0;
  fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return recordFailure(errno);
  for (int waited = 0;; waited += 100) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (waited >= seconds * 1000) {
      errno = EAGAIN;
      break;
    }
    delayMs(100);
  }
  int code = recordFailure(errno);
  ::close(fd);
  fd = -1;
  return code;
}

}  // namespace platform
