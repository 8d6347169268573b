/*
 * Locates a per-user cache directory, reads stretches of files and replaces files whole. Failures
 * are told through return values alone, without a call to recordFailure. The reading functions
 * pass their names through resolvePath, while replaceQuietly takes its path literally and creates
 * the directories above it.
 */
#include "platform/cache_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file.h"
#include "platform/temp_files.h"

namespace platform {
namespace {

// A file descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor number twice, and by then the number could belong to
  // another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor over so that the caller can close it and see the result, which the
  // destructor ignores.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Creates one level, not a whole path. A name that exists already is accepted if it is a directory
// or a link to one.
bool makeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return false;
}

// Goes on after a short write; a result of 0 counts as failure, as the loop might otherwise never
// end.
bool writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<FileIdentity> fileIdentity(std::string_view name) {
  struct stat st {};
  if (::stat(resolvePath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::uint64_t>(st.st_size)};
}

// Needs no existing file. Returns an empty string when the current directory cannot be determined.
std::string absolutePath(std::string_view name) {
  std::string path = resolvePath(name);
  if (path.starts_with('/')) return path;
  char* here = ::getcwd(nullptr, 0);
  if (here == nullptr) return {};
  std::string whole(here);
  std::free(here);
  if (!whole.ends_with('/')) whole += '/';
  return whole + path;
}

std::string cacheDirectory() {
  // A relative XDG_CACHE_HOME is to be ignored, as the base directory rules have it.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/busyhour/";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    return std::string(home) + "/.cache/busyhour/";
  }
  return {};
}

// A short read is still a success, so the caller has to compare the size of bytes with what it
// asked for. O_NONBLOCK keeps the open from hanging on a FIFO before the type is checked.
bool readQuietly(std::string_view name, std::uint64_t offset, std::size_t size, std::string& bytes) {
  bytes.clear();
  Descriptor fd(::open(resolvePath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Room for what the file holds, not for all that may be asked: the
  // control file is read up to megabytes and holds a few hundred bytes.
  const auto held = static_cast<std::uint64_t>(st.st_size);
  // The comparison keeps the unsigned subtraction from wrapping. With 300 bytes held, offset 256
  // and size 100, left and wanted are 44; at offset 400 both are 0.
  const std::uint64_t left = held > offset ? held - offset : 0;
  const std::size_t wanted = left < size ? static_cast<std::size_t>(left) : size;
  bytes.resize(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(fd.get(), bytes.data() + got, wanted - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

bool replaceQuietly(const std::string& path, std::string_view bytes) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  const std::string dir = path.substr(0, slash);
  // The cache directory's parent (~/.cache) may be missing too.
  const std::size_t up = dir.rfind('/');
  if (up != std::string::npos && up != 0 && !makeDirectory(dir.substr(0, up))) return false;
  if (!makeDirectory(dir)) return false;
  // Placed beside the target, hence on the same file system, so that rename can swap it in as one
  // step.
  const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
  Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
  if (fd.get() < 0) return false;
  // Registered once the exclusive create has succeeded, so a name already held by another file is
  // not entered.
  registerTempFile(temp);
  // The order matters: a failure that shows up at the close stops the rename, and the old file
  // stays.
  const bool written =
      writeWhole(fd.get(), bytes) && ::close(fd.release()) == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!written) ::unlink(temp.c_str());
  forgetTempFile(temp);
  return written;
}

}  // namespace platform
