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

#include <cstdint>
#include <vector>

#include "platform/exit_code.h"
#include "platform/file_primitives.h"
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

// Until `size` bytes or the end of the file: from the file's own position,
// or with `from` from there on.
int readAll(int fd, const std::uint64_t* from, void* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  auto* out = static_cast<char*>(buffer);
  while (got < size) {
    std::size_t left = size - got;
    DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    OVERLAPPED at{};
    if (from != nullptr) {
      at.Offset = static_cast<DWORD>((*from + got) & 0xFFFFFFFFu);
      at.OffsetHigh = static_cast<DWORD>((*from + got) >> 32);
    }
    DWORD n = 0;
    if (!ReadFile(handleOf(fd), out + got, chunk, &n, from == nullptr ? nullptr : &at)) {
      const DWORD error = GetLastError();
      if (from != nullptr && error == ERROR_HANDLE_EOF) break;
      return recordWindowsFailure(error);
    }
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
      (void)recordWindowsFailure(n == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError());
      return exit_code::kWriteError;
    }
    bytes.remove_prefix(n);
  }
  return 0;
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

FileAbsence fileAbsence(std::string_view name) {
  if (name.empty() || name.find_first_of("?*") != std::string_view::npos) return FileAbsence::NotFound;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(wideName(name).c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    return FileAbsence::NotAFile;
  }
  return GetLastError() == ERROR_ACCESS_DENIED ? FileAbsence::NoPermission : FileAbsence::NotFound;
}

namespace os {

int openExisting(std::string_view name, bool forWriting, int& fd) {
  fd = -1;
  // An empty name is a file that is not there, as elsewhere.
  if (name.empty()) return recordWindowsFailure(ERROR_FILE_NOT_FOUND);
  DWORD access = forWriting ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  HANDLE handle =
      CreateFileW(wideName(name).c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return recordWindowsFailure(GetLastError());
  if (!onDisk(handle)) {
    CloseHandle(handle);
    return recordWindowsFailure(ERROR_ACCESS_DENIED);
  }
  return adopt(handle, fd);
}

int readFully(int fd, void* buffer, std::size_t size, std::size_t& got) {
  return readAll(fd, nullptr, buffer, size, got);
}

int readFullyAt(int fd, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) {
  return readAll(fd, &offset, buffer, size, got);
}

int seekTo(int fd, std::uint64_t position) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(position);
  if (!SetFilePointerEx(handleOf(fd), to, nullptr, FILE_BEGIN)) return recordWindowsFailure(GetLastError());
  return 0;
}

void closeFile(int fd) { _close(fd); }

// Only the attributes: the owner of a replacement stays the process's, as it
// always was here.
TargetFacts inspectTarget(const std::string& target) {
  TargetFacts facts;
  DWORD attributes = GetFileAttributesW(wideName(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return facts;
  using Kind = TargetFacts::Kind;
  facts.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Directory
               : (attributes & FILE_ATTRIBUTE_DEVICE) != 0  ? Kind::Other
                                                            : Kind::Plain;
  facts.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return facts;
}

bool openPlainItself(const std::string& target, int& fd, std::uint64_t& size) {
  fd = -1;
  // The link itself, not what it names, as a replacement would see it.
  HANDLE handle = CreateFileW(wideName(target).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!onDisk(handle) || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    CloseHandle(handle);
    return false;
  }
  size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // As a descriptor, as every file in hand is (adopt would record a failure).
  fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd >= 0;
}

// Windows keeps no write permission of a directory that a program could ask
// for without trying: only a missing directory is known beforehand.
int checkCreatableIn(const std::string& dir) {
  DWORD attributes = GetFileAttributesW(wideName(dir.empty() ? std::string(".") : dir).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return recordWindowsFailure(ERROR_PATH_NOT_FOUND);
  }
  return 0;
}

// Removes the temporary files of `base` in `dir` that no live run holds. A
// run holds its own open, sharing nothing but deletion: an open that shares
// nothing fails while it is held, and once it succeeds no run holds the file,
// which goes when that open is closed.
void sweepTempFiles(const std::string& dir, const std::string& base) {
  std::wstring prefix = wideName("." + base + ".busyhour-");
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((wideName(dir) + prefix + L"*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> candidates;
  do {
    std::wstring name = found.cFileName;
    if (name.size() > prefix.size() + 4 && _wcsnicmp(name.c_str(), prefix.c_str(), prefix.size()) == 0) {
      candidates.push_back(name);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const std::wstring& name : candidates) {
    HANDLE handle = CreateFileW((wideName(dir) + name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
}

unsigned long processNumber() { return GetCurrentProcessId(); }

int createTemp(const std::string& name, int& fd, bool& taken) {
  fd = -1;
  // Shared for deletion only, so that a run that ends early can remove it
  // while it is still open.
  HANDLE handle = CreateFileW(wideName(name).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    taken = error == ERROR_FILE_EXISTS;
    return recordWindowsFailure(error);
  }
  taken = false;
  if (int code = adopt(handle, fd)) {
    DeleteFileW(wideName(name).c_str());
    return code;
  }
  return 0;
}

void keepAttributes(int, const TargetFacts&) {}

int writeAll(int fd, std::string_view bytes) { return writeFully(handleOf(fd), bytes); }

int replaceTarget(int fd, const std::string& temp, const std::string& target, bool flush) {
  if (flush && !FlushFileBuffers(handleOf(fd))) {
    (void)recordWindowsFailure(GetLastError());
    _close(fd);
    return exit_code::kWriteError;
  }
  _close(fd);
  const DWORD how = flush ? MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH : MOVEFILE_REPLACE_EXISTING;
  if (!MoveFileExW(wideName(temp).c_str(), wideName(target).c_str(), how)) {
    return recordWindowsFailure(GetLastError());
  }
  return 0;
}

}  // namespace os
}  // namespace platform
