// Directories on Windows.
#include "platform/directory.h"

#include <windows.h>

#include "platform/windows/wide_name.h"
#include "platform/windows/windows_error.h"

namespace platform {
namespace {

// An empty name stands for the current directory.
DWORD attributesOf(std::string_view name) {
  return GetFileAttributesW(wideName(name.empty() ? std::string_view(".") : name).c_str());
}

}  // namespace

int changeDirectory(std::string_view name) {
  if (SetCurrentDirectoryW(wideName(name).c_str())) return 0;
  DWORD error = GetLastError();
  // Windows may report a missing directory as a missing file; since the name is meant as a
  // directory, it is recorded as a missing path.
  return recordWindowsFailure(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
}

bool directoryExists(std::string_view name) {
  DWORD attributes = attributesOf(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Asks for the attributes without opening the file, so no handle needs closing. A directory gives
// no size, like a missing file.
std::optional<std::uint64_t> fileSize(std::string_view name) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wideName(name).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  // High 1 and low 0 make 4294967296 bytes.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace platform
