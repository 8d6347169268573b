/*
 * Changes the current directory and answers questions about directories and file sizes, on names
 * passed through resolvePath.
 */
#include "platform/directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_error.h"
#include "platform/file.h"

namespace platform {
namespace {

// An empty name stands for the current directory, as chdir and stat would fail on an empty path.
std::string directoryPath(std::string_view name) {
  std::string path = resolvePath(name);
  return path.empty() ? std::string(".") : path;
}

}  // namespace

int changeDirectory(std::string_view name) {
  std::string path = directoryPath(name);
  if (::chdir(path.c_str()) == 0) return 0;
  // DOS's word for a directory that is not there.
  return recordFailure(errno == ENOENT ? ENOTDIR : errno);
}

bool directoryExists(std::string_view name) {
  struct stat st {};
  return stat(directoryPath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// No value for anything but a regular file, so 0 means one that exists and is empty.
std::optional<std::uint64_t> fileSize(std::string_view name) {
  struct stat st {};
  if (stat(resolvePath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace platform
