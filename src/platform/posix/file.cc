#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos_error.h"
#include "platform/drive_map.h"
#include "platform/exit_code.h"
#include "platform/os_hooks.h"
#include "platform/temp_files.h"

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
        recordFailure(ENOTDIR);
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

int openExisting(std::string_view name, int flags, int& fd) {
  std::string path = resolvePath(name);
  fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failureOfOpen(errno, path);
  if (int code = checkRegular(fd)) {
    ::close(fd);
    fd = -1;
    return code;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

int readFully(int fd, void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  auto* out = static_cast<char*>(buffer);
  while (got < size) {
    ssize_t n = ::read(fd, out + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return recordFailure(errno);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

// Removes what runs that were killed while replacing `base` in `dir` left
// behind: temporary files whose process no longer exists.
void removeStaleTempFiles(const std::string& dir, const std::string& base) {
  std::string prefix = "." + base + ".busyhour-";
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* entry = readdir(d)) {
    std::string_view name = entry->d_name;
    if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - 4) != ".tmp") {
      continue;
    }
    long pid = 0;
    for (std::size_t i = prefix.size(); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
      pid = pid * 10 + (name[i] - '0');
    }
    if (pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      stale.emplace_back(name);
    }
  }
  closedir(d);
  for (const std::string& name : stale) unlink((dir + name).c_str());
}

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

InputFile::~InputFile() { close(); }

int InputFile::open(std::string_view name) {
  os::noteFileOpened(name);
  close();
  return openExisting(name, O_RDONLY, fd_);
}

int InputFile::read(void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return exit_code::kFileNotOpen;
  return readFully(fd_, buffer, size, got);
}

int InputFile::seek(std::uint64_t position) {
  if (fd_ < 0) return exit_code::kFileNotOpen;
  if (lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return recordFailure(errno);
  return 0;
}

int InputFile::close() {
  if (fd_ < 0) return exit_code::kFileNotOpen;
  ::close(fd_);
  fd_ = -1;
  return 0;
}

int readRecord(std::string_view name, void* record, std::size_t size, bool forUpdate) {
  os::noteFileOpened(name);
  int fd = -1;
  if (int code = openExisting(name, forUpdate ? O_RDWR : O_RDONLY, fd)) return code;
  std::size_t got = 0;
  int code = readFully(fd, record, size, got);
  ::close(fd);
  if (code != 0) return code;
  return got < size ? exit_code::kReadPastEnd : 0;
}

int createEmpty(std::string_view name) {
  os::noteFileOpened(name);
  std::string path = resolvePath(name);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    int code = failureOfOpen(errno, path);
    return code == exit_code::kFileNotFound ? exit_code::kPathNotFound : code;
  }
  int code = checkRegular(fd);
  ::close(fd);
  return code;
}

OutputFile::~OutputFile() { abandon(); }

int OutputFile::create(std::string_view name) {
  os::noteFileOpened(name);
  abandon();
  target_ = resolvePath(name);
  std::size_t slash = target_.rfind('/');
  std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (base.empty()) {
    recordFailure(EISDIR);
    return exit_code::kAccessDenied;
  }
  struct stat old {};
  mode_t mode = 0644;
  if (stat(target_.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return recordFailure(EISDIR);
    mode = old.st_mode & 07777;
  }
  removeStaleTempFiles(dir, base);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName_ = dir + "." + base + ".busyhour-" + std::to_string(getpid()) + "-" +
                std::to_string(attempt) + ".tmp";
    fd_ = ::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    int code = failureOfOpen(errno, tempName_);
    tempName_.clear();
    return code == exit_code::kFileNotFound ? exit_code::kPathNotFound : code;
  }
  registerTempFile(tempName_);
  fchmod(fd_, mode);
  return 0;
}

int OutputFile::flushPending() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      recordFailure(errno);
      return exit_code::kWriteError;
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
  return 0;
}

int OutputFile::write(std::string_view bytes) {
  if (fd_ < 0) return exit_code::kNotOpenForOutput;
  pending_.append(bytes);
  if (pending_.size() >= 65536) return flushPending();
  return 0;
}

int OutputFile::commit() {
  if (fd_ < 0) return exit_code::kNotOpenForOutput;
  if (int code = flushPending()) return code;
  if (fdatasync(fd_) != 0) {
    recordFailure(errno);
    return exit_code::kWriteError;
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    recordFailure(errno);
    return exit_code::kWriteError;
  }
  if (rename(tempName_.c_str(), target_.c_str()) != 0) {
    int code = recordFailure(errno);
    unlink(tempName_.c_str());
    forgetTempFile(tempName_);
    tempName_.clear();
    return code;
  }
  forgetTempFile(tempName_);
  tempName_.clear();
  // Make the new name itself durable.
  std::size_t slash = target_.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    ::close(dirFd);
  }
  return 0;
}

void OutputFile::abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempName_.empty()) {
    unlink(tempName_.c_str());
    forgetTempFile(tempName_);
    tempName_.clear();
  }
  pending_.clear();
}

}  // namespace platform
