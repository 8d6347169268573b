// Files on Windows. Names need no help here: Windows takes "\" and "/" and
// finds a name whatever its case, as DOS did. Every open shares reading,
// writing and deletion with other programs, as the program's opens do
// elsewhere; a program that holds a file without sharing it makes the open
// fail with DOS's own sharing violation. Handles are kept as C runtime
// descriptors, which is what the file classes hold.
#include "platform/file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <vector>

#include "platform/exit_code.h"
#include "platform/os_hooks.h"
#include "platform/temp_files.h"
#include "platform/windows/wide_name.h"
#include "platform/windows/windows_error.h"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// No "insert a disk" or "drive not ready" boxes: such failures come back as
// error codes, as they would from DOS with a critical error handler that fails.
[[maybe_unused]] const UINT previousErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Attaches `handle` to a descriptor, or closes it on failure.
int adopt(HANDLE handle, int& fd) {
  fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return recordWindowsFailure(ERROR_TOO_MANY_OPEN_FILES);
  }
  return 0;
}

// Refuses what is not a file on a disk (a device such as CON or NUL, a
// pipe), so that no read can block.
bool onDisk(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

int openExisting(std::string_view name, DWORD access, int& fd) {
  fd = -1;
  // An empty name is a file that is not there, as elsewhere.
  if (name.empty()) return recordWindowsFailure(ERROR_FILE_NOT_FOUND);
  HANDLE handle = CreateFileW(wideName(name).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return recordWindowsFailure(GetLastError());
  if (!onDisk(handle)) {
    CloseHandle(handle);
    return recordWindowsFailure(ERROR_ACCESS_DENIED);
  }
  return adopt(handle, fd);
}

int readFully(int fd, void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  auto* out = static_cast<char*>(buffer);
  while (got < size) {
    std::size_t left = size - got;
    DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    DWORD n = 0;
    if (!ReadFile(handleOf(fd), out + got, chunk, &n, nullptr)) return recordWindowsFailure(GetLastError());
    if (n == 0) break;
    got += n;
  }
  return 0;
}

int writeFully(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD n = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &n, nullptr) || n == 0) {
      recordWindowsFailure(n == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError());
      return exit_code::kWriteError;
    }
    bytes.remove_prefix(n);
  }
  return 0;
}

// A file that cannot be created because a directory of its path is missing
// is a path not found, as DOS reports it.
int creationFailure(unsigned long error) {
  int code = recordWindowsFailure(error);
  return code == exit_code::kFileNotFound ? exit_code::kPathNotFound : code;
}

bool isDirectory(std::string_view name) {
  DWORD attributes = GetFileAttributesW(wideName(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool processGone(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD exitCode = 0;
  bool gone = GetExitCodeProcess(process, &exitCode) && exitCode != STILL_ACTIVE;
  CloseHandle(process);
  return gone;
}

// Removes what runs that were killed while replacing `base` in `dir` left
// behind: temporary files whose process no longer exists.
void removeStaleTempFiles(const std::string& dir, const std::string& base) {
  std::wstring prefix = wideName("." + base + ".busyhour-");
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((wideName(dir) + prefix + L"*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> stale;
  do {
    std::wstring name = found.cFileName;
    if (name.size() <= prefix.size() + 4 || _wcsnicmp(name.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
    DWORD pid = 0;
    for (std::size_t i = prefix.size(); i < name.size() && name[i] >= L'0' && name[i] <= L'9'; ++i) {
      pid = pid * 10 + static_cast<DWORD>(name[i] - L'0');
    }
    if (pid > 0 && pid != GetCurrentProcessId() && processGone(pid)) stale.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const std::wstring& name : stale) DeleteFileW((wideName(dir) + name).c_str());
}

}  // namespace

std::string resolvePath(std::string_view name) { return std::string(name); }

bool fileExists(std::string_view name) {
  if (name.empty() || name.find_first_of("?*") != std::string_view::npos) return false;
  // A directory search, as on DOS: hidden, system and read-only files count,
  // directories and devices do not.
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(wideName(name).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

InputFile::~InputFile() { close(); }

int InputFile::open(std::string_view name) {
  os::noteFileOpened(name);
  close();
  return openExisting(name, GENERIC_READ, fd_);
}

int InputFile::read(void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return exit_code::kFileNotOpen;
  return readFully(fd_, buffer, size, got);
}

int InputFile::seek(std::uint64_t position) {
  if (fd_ < 0) return exit_code::kFileNotOpen;
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(position);
  if (!SetFilePointerEx(handleOf(fd_), to, nullptr, FILE_BEGIN)) return recordWindowsFailure(GetLastError());
  return 0;
}

int InputFile::close() {
  if (fd_ < 0) return exit_code::kFileNotOpen;
  _close(fd_);
  fd_ = -1;
  return 0;
}

int readRecord(std::string_view name, void* record, std::size_t size, bool forUpdate) {
  os::noteFileOpened(name);
  int fd = -1;
  if (int code = openExisting(name, forUpdate ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, fd)) return code;
  std::size_t got = 0;
  int code = readFully(fd, record, size, got);
  _close(fd);
  if (code != 0) return code;
  return got < size ? exit_code::kReadPastEnd : 0;
}

int createEmpty(std::string_view name) {
  os::noteFileOpened(name);
  if (name.empty()) return creationFailure(ERROR_PATH_NOT_FOUND);
  // Opened, then cut to nothing: creating over a hidden or system file would
  // be refused.
  HANDLE handle = CreateFileW(wideName(name).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return creationFailure(GetLastError());
  int code = 0;
  if (!onDisk(handle)) {
    code = recordWindowsFailure(ERROR_ACCESS_DENIED);
  } else if (!SetEndOfFile(handle)) {
    code = recordWindowsFailure(GetLastError());
  }
  CloseHandle(handle);
  return code;
}

OutputFile::~OutputFile() { abandon(); }

int OutputFile::create(std::string_view name) {
  os::noteFileOpened(name);
  abandon();
  target_ = std::string(name);
  std::size_t slash = target_.find_last_of("/\\");
  std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (base.empty() || isDirectory(target_)) return recordWindowsFailure(ERROR_ACCESS_DENIED);
  removeStaleTempFiles(dir, base);
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempName_ = dir + "." + base + ".busyhour-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(attempt) + ".tmp";
    // Shared for deletion only, so that a run that ends early can remove it
    // while it is still open.
    handle = CreateFileW(wideName(tempName_).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    tempName_.clear();
    return creationFailure(GetLastError());
  }
  registerTempFile(tempName_);
  if (int code = adopt(handle, fd_)) {
    abandon();
    return code;
  }
  return 0;
}

int OutputFile::flushPending() {
  int code = writeFully(handleOf(fd_), pending_);
  pending_.clear();
  return code;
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
  if (!FlushFileBuffers(handleOf(fd_))) {
    recordWindowsFailure(GetLastError());
    return exit_code::kWriteError;
  }
  _close(fd_);
  fd_ = -1;
  if (!MoveFileExW(wideName(tempName_).c_str(), wideName(target_).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    int code = recordWindowsFailure(GetLastError());
    DeleteFileW(wideName(tempName_).c_str());
    forgetTempFile(tempName_);
    tempName_.clear();
    return code;
  }
  forgetTempFile(tempName_);
  tempName_.clear();
  return 0;
}

void OutputFile::abandon() {
  if (fd_ >= 0) {
    _close(fd_);
    fd_ = -1;
  }
  if (!tempName_.empty()) {
    DeleteFileW(wideName(tempName_).c_str());
    forgetTempFile(tempName_);
    tempName_.clear();
  }
  pending_.clear();
}

}  // namespace platform
