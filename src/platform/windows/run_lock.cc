// One run at a time in a BBS directory, on Windows: a named mutex for the
// directory, which creates no file and is given up when the process ends,
// however it ends. The name is made from the directory's final path in
// capitals, so that every spelling of the same directory meets the same
// mutex, and the global namespace is used so that a run from a scheduled
// task and one from a console window meet as well.
#include "platform/run_lock.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/os_hooks.h"
#include "platform/windows/windows_error.h"

namespace platform {
namespace {

std::wstring currentDirectory() {
  HANDLE dir = CreateFileW(L".", FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  std::wstring path(32768, L'\0');
  DWORD length = 0;
  if (dir != INVALID_HANDLE_VALUE) {
    length = GetFinalPathNameByHandleW(dir, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    CloseHandle(dir);
  }
  if (length == 0 || length >= path.size()) {
    length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
  }
  path.resize(length < path.size() ? length : 0);
  return path;
}

// A mutex name holds no backslash and is limited in length: a hash of the
// path stands for it.
std::wstring mutexName(const std::wstring& directory, const wchar_t* space) {
  std::wstring upper = directory;
  if (!upper.empty()) CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  std::uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : upper) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  wchar_t hex[17];
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = L"0123456789ABCDEF"[hash & 15];
  hex[16] = L'\0';
  return std::wstring(space) + L"busyhour-run-" + hex;
}

// The directory as the sysop knows it, in the program's code page.
std::string shownDirectory() {
  std::wstring wide(32768, L'\0');
  DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
  if (length == 0 || length >= wide.size()) return ".";
  int size = WideCharToMultiByte(437, 0, wide.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string name(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(437, 0, wide.data(), static_cast<int>(length), name.data(), size, nullptr, nullptr);
  return name;
}

RunLock failed(RunLock lock, const char* call, DWORD error) {
  if (call != nullptr) lock.refusal = std::string(call) + ": Windows error " + std::to_string(error);
  lock.code = recordWindowsFailure(error);
  return lock;
}

}  // namespace

RunLock lockRunDirectory(int seconds, int noticeSeconds, void (*waiting)(const std::string& directory)) {
  static HANDLE mutex = nullptr;
  RunLock lock;
  lock.directory = shownDirectory();
  if (mutex) return lock;
  std::wstring directory = currentDirectory();
  mutex = CreateMutexW(nullptr, FALSE, mutexName(directory, L"Global\\").c_str());
  if (!mutex && GetLastError() == ERROR_ACCESS_DENIED) {
    mutex = CreateMutexW(nullptr, FALSE, mutexName(directory, L"Local\\").c_str());
  }
  if (!mutex) return failed(lock, "CreateMutex", GetLastError());
  for (int waited = 0;; waited += 100) {
    DWORD result = WaitForSingleObject(mutex, 0);
    // An abandoned mutex belonged to a run that was killed: it is ours now.
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) return lock;
    if (result == WAIT_FAILED) {
      lock = failed(lock, "WaitForSingleObject", GetLastError());
      break;
    }
    if (waited >= seconds * 1000) {
      lock = failed(lock, nullptr, ERROR_LOCK_VIOLATION);
      break;
    }
    if (waited == noticeSeconds * 1000 && waiting != nullptr) waiting(lock.directory);
    delayMs(100);
  }
  CloseHandle(mutex);
  mutex = nullptr;
  return lock;
}

}  // namespace platform
