#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "platform/dos_error.h"
#include "platform/drive_map.h"
#include "platform/exit_code.h"
#include "platform/file_primitives.h"

namespace platform {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string matchInDirectory(const std::string& dir, const std::string& component) {
  struct stat st {};
  std::string exact = dir.empty() ? component : dir + "/" + component;
  if (lstat(exact.c_str(), &st) == 0) return component;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return component;
  std::string found = component;
  while (dirent* entry = readdir(d)) {
    if (sameIgnoringCase(entry->d_name, component)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// A missing file and a missing directory are told apart, as DOS does.
int failureOfOpen(int err, const std::string& path) {
  if (err == ENOENT) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat st {};
      if (stat(path.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        (void)recordFailure(ENOTDIR);
        return exit_code::kPathNotFound;
      }
    }
  }
  return recordFailure(err);
}

// Refuses what is not a plain file, so that a FIFO or a device never blocks
// the run.
int checkRegular(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return recordFailure(errno);
  if (S_ISDIR(st.st_mode)) return recordFailure(EISDIR);
  if (!S_ISREG(st.st_mode)) return recordFailure(EACCES);
  return 0;
}

// A temporary file is held by the run that writes it with a lock on it, which
// the system lets go of when the run dies, however it dies.
bool lockHeld(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool locksUnavailable(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

constexpr time_t kDay = 24 * 60 * 60;

}  // namespace

std::string resolvePath(std::string_view given) {
  const std::string mapped = applyDriveMappings(given);
  std::string_view name = mapped;
  std::string path;
  std::size_t start = 0;
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) {
    path = "/";
    start = 1;
  }
  std::string dir = path;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string component(name.substr(start, end - start));
    if (!component.empty()) {
      if (component != "." && component != "..") component = matchInDirectory(dir == "/" ? "/" : dir, component);
      if (!dir.empty() && dir.back() != '/') dir += '/';
      dir += component;
    }
    if (end == name.size()) break;
    start = end + 1;
  }
  // Keep a trailing separator: "TXT\" names a directory prefix.
  if (!name.empty() && (name.back() == '/' || name.back() == '\\') && !dir.empty() && dir.back() != '/') {
    dir += '/';
  }
  return dir;
}

bool fileExists(std::string_view name) {
  if (name.empty() || name.find_first_of("?*") != std::string_view::npos) return false;
  struct stat st {};
  return stat(resolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileAbsence fileAbsence(std::string_view name) {
  if (name.empty() || name.find_first_of("?*") != std::string_view::npos) return FileAbsence::NotFound;
  struct stat st {};
  if (stat(resolvePath(name).c_str(), &st) == 0) return FileAbsence::NotAFile;
  return errno == EACCES || errno == EPERM ? FileAbsence::NoPermission : FileAbsence::NotFound;
}

namespace os {

int openExisting(std::string_view name, bool forWriting, int& fd) {
  std::string path = resolvePath(name);
  fd = ::open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failureOfOpen(errno, path);
  if (int code = checkRegular(fd)) {
    ::close(fd);
    fd = -1;
    return code;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

namespace {

// Until `size` bytes or the end of the file: from the file's own position,
// or with `from` from there on.
int readUntilFull(int fd, const std::uint64_t* from, void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  auto* out = static_cast<char*>(buffer);
  while (got < size) {
    ssize_t n = from == nullptr ? ::read(fd, out + got, size - got)
                                : ::pread(fd, out + got, size - got, static_cast<off_t>(*from + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return recordFailure(errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int readFully(int fd, void* buffer, std::size_t size, std::size_t& got) {
  return readUntilFull(fd, nullptr, buffer, size, got);
}

int readFullyAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) {
  return readUntilFull(fd, &offset, buffer, size, got);
}

int seekTo(int fd, std::uint64_t position) {
  if (lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0) return recordFailure(errno);
  return 0;
}

void closeFile(int fd) { ::close(fd); }

TargetFacts inspectTarget(const std::string& target) {
  TargetFacts facts;
  struct stat old {};
  if (stat(target.c_str(), &old) != 0) return facts;
  using Kind = TargetFacts::Kind;
  facts.kind = S_ISREG(old.st_mode)    ? Kind::Plain
               : S_ISDIR(old.st_mode)  ? Kind::Directory
               : S_ISFIFO(old.st_mode) ? Kind::Fifo
                                       : Kind::Other;
  facts.readOnly = (old.st_mode & S_IRUSR) != 0 && (old.st_mode & S_IWUSR) == 0;
  facts.mode = old.st_mode & 07777;
  facts.owner = old.st_uid;
  facts.group = old.st_gid;
  return facts;
}

bool openPlainItself(const std::string& target, int& fd, std::uint64_t& size) {
  fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return false;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

int checkCreatableIn(const std::string& dir) {
  const std::string path = dir.empty() ? std::string(".") : dir;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return recordFailure(errno == ENOENT ? ENOTDIR : errno);
  if (!S_ISDIR(st.st_mode)) return recordFailure(ENOTDIR);
  // Asked of the kernel, which knows the access lists as creating the file
  // would find them (the program is never set-user-ID, so the real user is
  // the one that creates it).
  if (::access(path.c_str(), W_OK | X_OK) != 0) return recordFailure(errno);
  return 0;
}

// A file is removed only when this run can take its lock, which no live run
// then holds; on a file system without locks, or one this run may not open,
// only once it is a day old, as no run takes that long.
void sweepTempFiles(const std::string& dir, const std::string& base) {
  std::string prefix = "." + base + ".busyhour-";
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  std::vector<std::string> candidates;
  while (dirent* entry = readdir(d)) {
    std::string_view name = entry->d_name;
    if (name.size() > prefix.size() + 4 && name.substr(0, prefix.size()) == prefix &&
        name.substr(name.size() - 4) == ".tmp") {
      candidates.emplace_back(name);
    }
  }
  closedir(d);
  for (const std::string& name : candidates) {
    std::string path = dir + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
      // One this run may not open (another user's) cannot be locked either:
      // only its age tells.
      struct stat named {};
      if (lstat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode) && time(nullptr) - named.st_mtime > kDay) {
        unlink(path.c_str());
      }
      continue;
    }
    struct stat held {
    }, named{};
    bool stale = false;
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode)) {
      if (lockHeld(fd)) {
        stale = true;
      } else if (locksUnavailable(errno)) {
        stale = time(nullptr) - held.st_mtime > kDay;
      }
    }
    // Still the file that was looked at, not one made since under its name.
    if (stale && lstat(path.c_str(), &named) == 0 && sameFile(held, named)) unlink(path.c_str());
    ::close(fd);
  }
}

unsigned long processNumber() { return static_cast<unsigned long>(getpid()); }

int createTemp(const std::string& name, int& fd, bool& taken) {
  taken = false;
  // Created with the mode the umask gives, which a replacement then changes
  // to the old file's.
  fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    taken = errno == EEXIST;
    return failureOfOpen(errno, name);
  }
  // Locked before anything is written. A sweep that took the lock first, or
  // has removed the file since, leaves it to another name.
  struct stat held {
  }, named{};
  bool ours = lockHeld(fd) || locksUnavailable(errno);
  if (ours) ours = fstat(fd, &held) == 0 && lstat(name.c_str(), &named) == 0 && sameFile(held, named);
  if (!ours) {
    ::close(fd);
    fd = -1;
    taken = true;
    return recordFailure(EEXIST);
  }
  return 0;
}

void keepAttributes(int fd, const TargetFacts& facts) {
  if (facts.kind != TargetFacts::Kind::Plain) return;
  // Only a process that may give files away keeps the owner: for any other
  // the call fails and the file stays the process's, as it would be anyway.
  if (fchown(fd, static_cast<uid_t>(facts.owner), static_cast<gid_t>(facts.group)) != 0) {
    // The group alone may still be the old one, for a member of it.
    if (fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(facts.group)) != 0) {
      // nothing: the process's own group, as before
    }
  }
  // After the owner: a change of owner clears the set-id bits.
  fchmod(fd, static_cast<mode_t>(facts.mode));
}

int writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      (void)recordFailure(errno);
      return exit_code::kWriteError;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int replaceTarget(int fd, const std::string& temp, const std::string& target, bool flush) {
  if (flush && fdatasync(fd) != 0) {
    (void)recordFailure(errno);
    ::close(fd);
    return exit_code::kWriteError;
  }
  if (!flush) {
    // Closed once before the rename all the same: a file system that writes
    // back on close (NFS) reports there the failure a flush would have, and
    // holds the bytes before the new name shows them to other machines. The
    // duplicate keeps the lock until the rename.
    const int held = ::dup(fd);
    if (held < 0) {
      int code = recordFailure(errno);
      ::close(fd);
      return code;
    }
    if (::close(fd) != 0) {
      (void)recordFailure(errno);
      ::close(held);
      return exit_code::kWriteError;
    }
    fd = held;
  }
  // Renamed while still open and locked: no sweep can take it in between.
  if (rename(temp.c_str(), target.c_str()) != 0) {
    int code = recordFailure(errno);
    ::close(fd);
    return code;
  }
  if (flush) {
    // Make the new name itself durable.
    std::size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      fsync(dirFd);
      ::close(dirFd);
    }
  }
  // The bytes are in place: what closing might still say changes nothing.
  ::close(fd);
  return 0;
}

}  // namespace os
}  // namespace platform
